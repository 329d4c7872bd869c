#include "ui/pages/SettingsPageControls.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QPixmap>
#include <QPushButton>

#include "ui/framework/CPictureProvider.h"
#include "ui/framework/lists/CListTmpDlg.h"
#include "ui/framework/lists/CSetList.h"

namespace {

constexpr int kMargin = 8;
constexpr int kButtonHeight = 28;
constexpr int kMinButtonWidth = 110;
constexpr int kTextPadding = 16;

// A push button with room beside its text in every language, whatever the style's margins.
class CRoomyButton : public QPushButton {
public:
    using QPushButton::QPushButton;
    QSize sizeHint() const override { return QPushButton::sizeHint() + QSize(kTextPadding, 0); }
};

QPushButton* AddButton(CListTmpDlg& page, QBoxLayout& row, int controlId) {
    auto* button = new CRoomyButton(page.Window());
    button->setMinimumSize(kMinButtonWidth, kButtonHeight);
    button->setAutoDefault(false);
    page.RegisterControl(controlId, button);
    row.addWidget(button);
    return button;
}

}  // namespace

void SettingsPageControls::Build(CListTmpDlg& page) const {
    auto* column = new QVBoxLayout(page.Window());
    column->setContentsMargins(kMargin, kMargin, kMargin, kMargin);
    column->setSpacing(kMargin);
    auto* row = new QHBoxLayout;
    row->setSpacing(kMargin);
    QWidget* first = nullptr;
    for (const int id : buttonIds) {
        QPushButton* button = AddButton(page, *row, id);
        if (first == nullptr) first = button;
    }
    QPushButton* revert = AddButton(page, *row, revertId);
    QWidget* last = revert;
    revert->setMinimumWidth(kButtonHeight + kMargin);
    revert->setIcon(QPixmap::fromImage(CPictureProvider::Instance().Picture(CPictureProvider::kRevertPicture)));
    revert->setEnabled(false);
    if (batchCheck) {
        auto* batch = new QCheckBox(page.Window());
        page.RegisterControl(CListTmpDlg::kBatchCheck, batch);
        row->addWidget(batch);
        last = batch;
    }
    row->addStretch(1);
    if (extraButtonId != 0) last = AddButton(page, *row, extraButtonId);
    column->addLayout(row);
    column->addWidget(page.List(), 1);
    // The list was made with the page, before the controls drawn above it: the keys reach it after
    // them. Qt takes the list as already after the last control, which comes before it round the
    // window's chain, and leaves it first: it is put after the first control, then after the last.
    QWidget::setTabOrder(first, page.List());
    QWidget::setTabOrder(last, page.List());
}
