#pragma once

#include <QFont>

// The dialogs' "Meiryo UI" font. That face is not installed here: Qt substitutes an installed CJK
// face for it, so Japanese and Chinese texts render with real glyphs.
class CFontHelper {
public:
    static constexpr const char* kDialogFace = "Meiryo UI";
    static constexpr const char* kSubstituteFace = "Noto Sans CJK JP";

    static QFont DialogFont();

private:
    static void InstallSubstitution();
};
