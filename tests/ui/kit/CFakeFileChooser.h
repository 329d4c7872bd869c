#pragma once

#include <QString>
#include <deque>

#include "ui/framework/runs/FileChooserIF.h"

// Stands in for the Open, Save and folder dialogs while it lives: each call takes the next scripted
// path, or cancels when Cancel() was scripted or nothing is left, and records what it was asked.
class CFakeFileChooser : public FileChooserIF {
public:
    CFakeFileChooser() { SetCurrent(this); }
    ~CFakeFileChooser() { SetCurrent(nullptr); }

    void Choose(const QString& path) { m_answers.push_back(path); }
    void Cancel() { m_answers.push_back(QString()); }

    QString ChooseOpenFile(QWidget* owner, const QString& filter, const QString& defaultExtension) override {
        ++m_nCalls;
        return Next(owner, filter, defaultExtension);
    }

    QString ChooseSaveFile(QWidget* owner, const QString& defaultPath, const QString& filter,
                           const QString& defaultExtension, bool confirmOverwrite) override {
        ++m_nSaveCalls;
        m_lastDefaultPath = defaultPath;
        m_bLastConfirmOverwrite = confirmOverwrite;
        return Next(owner, filter, defaultExtension);
    }

    QString ChooseFolder(QWidget* owner, const QString& startFolder) override {
        ++m_nCalls;
        m_lastStartFolder = startFolder;
        return Next(owner, QString(), QString());
    }

    // Open and folder dialogs asked for.
    int Calls() const { return m_nCalls; }
    int SaveCalls() const { return m_nSaveCalls; }
    QWidget* LastOwner() const { return m_pLastOwner; }
    const QString& LastFilter() const { return m_lastFilter; }
    const QString& LastExtension() const { return m_lastExtension; }
    // Of the last Save dialog.
    const QString& LastDefaultPath() const { return m_lastDefaultPath; }
    bool LastConfirmOverwrite() const { return m_bLastConfirmOverwrite; }
    // Of the last folder dialog.
    const QString& LastStartFolder() const { return m_lastStartFolder; }

private:
    QString Next(QWidget* owner, const QString& filter, const QString& defaultExtension) {
        m_pLastOwner = owner;
        m_lastFilter = filter;
        m_lastExtension = defaultExtension;
        if (m_answers.empty()) return QString();
        const QString answer = m_answers.front();
        m_answers.pop_front();
        return answer;
    }

    std::deque<QString> m_answers;
    int m_nCalls = 0;
    int m_nSaveCalls = 0;
    QWidget* m_pLastOwner = nullptr;
    QString m_lastFilter;
    QString m_lastExtension;
    QString m_lastDefaultPath;
    bool m_bLastConfirmOverwrite = false;
    QString m_lastStartFolder;
};
