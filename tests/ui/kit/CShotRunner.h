#pragma once

#include <QString>
#include <string>
#include <vector>

#include "ui/kit/CShotRegistry.h"

class QWidget;

// Renders samples in English, Japanese and Chinese to "<folder>/<name>[-n][-size].<en|ja|zh>.png"
// over the "basic" station fixture: each window at its opening size, and a window that can be
// resized also at its minimum size ("-min") and at 1600 x 1000 ("-large"). At the minimum size
// every control must show; the other captures are checked: no label, button or group title wider than its
// control; no text drawn cut (a text cut with an ellipsis only in a list cell whose tooltip holds the whole
// text); no control outside the visible part of its window; no list's value cell outside the list; at every
// size no tab title cut or scrolled away; no text id asked for without a text in the language. Each problem
// is one line naming the window, the size, the control (its id), the text id and the language.
class CShotRunner {
public:
    explicit CShotRunner(const QString& folder) : m_folder(folder) {}

    std::vector<std::string> Run(const std::vector<ShotSample>& samples);
    int Written() const { return m_nWritten; }

private:
    void RunOne(const ShotSample& sample, const char* language);
    // Photographs and checks the window at each of its sizes, then gives it its size back.
    void CaptureAtSizes(const std::string& name, QWidget& window, const char* language);
    void Check(const std::string& window, QWidget& root, const char* language);
    void CheckDrawnTexts(const std::string& window, QWidget& root, const char* language);
    void CheckControlsInside(const std::string& window, QWidget& root, const char* language);
    void CheckValueCells(const std::string& window, QWidget& root, const char* language);
    // Every tab title readable whole, at the minimum size too.
    void CheckTabTitles(const std::string& window, QWidget& root, const char* language);
    void Problem(const std::string& window, const QWidget* control, unsigned textId, const char* language,
                 const char* what);

    QString m_folder;
    std::vector<std::string> m_problems;
    int m_nWritten = 0;
};
