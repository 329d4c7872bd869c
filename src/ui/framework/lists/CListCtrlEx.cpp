/*
 * Gives the base list a pixel-sized font and appends columns measured once, at the call.
 */
#include "ui/framework/lists/CListCtrlEx.h"

#include "ui/framework/CFontHelper.h"

namespace {
// A cell height of 15 pixels.
constexpr int kGlyphPixels = 12;
}  // namespace

CListCtrlEx::CListCtrlEx(QWidget* parent) : CListCtrl_Base(parent) {}

// Row height is left unchanged; SetRowHeight sets it separately.
void CListCtrlEx::InitStyle() {
    QFont font = CFontHelper::DialogFont();
    font.setPixelSize(kGlyphPixels);
    setFont(font);
    viewport()->update();
}

// The fraction is not stored, so resizing never refits this column: 0.25 of 401 pixels stays 100.
void CListCtrlEx::AddColumn(const QString& heading, double fraction) {
    InsertColumn(GetColumnCount(), heading, static_cast<int>(ClientWidth() * fraction));
}
