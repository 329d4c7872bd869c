#pragma once

#include <QString>
#include <string>
#include <vector>

#include "ui/kit/CShotRegistry.h"

class QWidget;

// Renders samples in English, Japanese and Chinese to "<folder>/<name>[-n].<en|ja|zh>.png" over
// the "basic" station fixture, and checks each capture: no label, button or group title wider
// than its control, and no text id asked for without a text in the language. Each problem is
// one line naming the window, the control (its id), the text id and the language.
class CShotRunner {
public:
    explicit CShotRunner(const QString& folder) : m_folder(folder) {}

    std::vector<std::string> Run(const std::vector<ShotSample>& samples);
    int Written() const { return m_nWritten; }

private:
    void RunOne(const ShotSample& sample, const char* language);
    void Check(const std::string& window, QWidget& root, const char* language);
    void Problem(const std::string& window, const QWidget* control, unsigned textId, const char* language,
                 const char* what);

    QString m_folder;
    std::vector<std::string> m_problems;
    int m_nWritten = 0;
};
