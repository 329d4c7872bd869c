#pragma once

#include <QString>
#include <deque>

#include "ui/framework/FileChooserIF.h"

// Stands in for the Open and folder dialogs while it lives: each call takes the next scripted
// path, or cancels when Cancel() was scripted or nothing is left, and records what it was asked.
class CFakeFileChooser : public FileChooserIF {
public:
    CFakeFileChooser() { SetCurrent(this); }
    ~CFakeFileChooser() { SetCurrent(nullptr); }

    void Choose(const QString& path) { m_answers.push_back(path); }
    void Cancel() { m_answers.push_back(QString()); }

    QString ChooseOpenFile(QWidget* owner, const QString& filter, const QString& defaultExtension) override {
        ++m_nCalls;
        m_pLastOwner = owner;
        m_lastFilter = filter;
        m_lastExtension = defaultExtension;
        return NextAnswer();
    }

    QString ChooseFolder(QWidget* owner, const QString& startFolder) override {
        ++m_nCalls;
        m_pLastOwner = owner;
        m_lastStartFolder = startFolder;
        return NextAnswer();
    }

    int Calls() const { return m_nCalls; }
    QWidget* LastOwner() const { return m_pLastOwner; }
    const QString& LastFilter() const { return m_lastFilter; }
    const QString& LastExtension() const { return m_lastExtension; }
    const QString& LastStartFolder() const { return m_lastStartFolder; }

private:
    QString NextAnswer() {
        if (m_answers.empty()) return QString();
        const QString answer = m_answers.front();
        m_answers.pop_front();
        return answer;
    }

    std::deque<QString> m_answers;
    int m_nCalls = 0;
    QWidget* m_pLastOwner = nullptr;
    QString m_lastFilter;
    QString m_lastExtension;
    QString m_lastStartFolder;
};
