#include "ui/framework/CFontHelper.h"

void CFontHelper::InstallSubstitution() {
    static const bool installed = [] {
        QFont::insertSubstitution(kDialogFace, kSubstituteFace);
        return true;
    }();
    (void)installed;
}

QFont CFontHelper::DialogFont() {
    InstallSubstitution();
    QFont font(kDialogFace);
    // A cell height of 18 pixels, as the dialogs' font asks for, is about 14 pixels of glyph.
    font.setPixelSize(14);
    font.setWeight(QFont::Normal);
    return font;
}
