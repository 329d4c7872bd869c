/*
 * Builds the login window from code and keeps what was typed when the user confirms. OnInitDialog
 * creates the controls first, then connects them, then fills in texts and state, since the lookups
 * by id need the controls to exist. The password has two boxes, one masked and one plain, of which
 * one is visible at a time. Only OnOk stores the entries, so after Cancel UserName and Password
 * still return those of the last OK.
 */
#include "ui/dialogs/PassAndIdDlg.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "ui/dialogs/CTemplateLayout.h"
#include "ui/framework/runs/MsgBoxResult.h"
#include "ui/framework/SetItemTextFromId.h"

namespace {

constexpr unsigned kTextLoginRefused = 1020;

}  // namespace

PassAndIdDlg::PassAndIdDlg(CTmplDlg* parent) : CTmplDlg(kTemplateId, parent) {
    BlockOnlyOwnersWhenRun();
}

bool PassAndIdDlg::OnInitDialog() {
    CTemplateLayout layout(*this, 284, 103, QStringLiteral("Login"));
    layout.Add<QLabel>(kPromptId, 7, 7, 270, 15);
    layout.Add<QLabel>(kRefusedId, 7, 22, 270, 11)->hide();
    auto* userNameLabel = layout.Add<QLabel>(kUserNameLabelId, 7, 34, 47, 15);
    userNameLabel->setBuddy(layout.Add<QLineEdit>(kUserNameId, 60, 34, 153, 15));
    layout.Add<QLabel>(kPasswordLabelId, 7, 55, 47, 15);
    layout.Add<QLineEdit>(kMaskedPasswordId, 60, 55, 153, 15)->setEchoMode(QLineEdit::Password);
    // Same rectangle as the masked box, so that swapping the two looks like one box changing its
    // display.
    layout.Add<QLineEdit>(kPlainPasswordId, 60, 55, 153, 15)->hide();
    PasswordLabel()->setBuddy(MaskedPasswordBox());
    auto* show = layout.Add<QCheckBox>(kShowPasswordId, 226, 57, 51, 10);
    auto* ok = layout.Add<QPushButton>(kOkId, 163, 82, 50, 14);
    ok->setText(QStringLiteral("OK"));
    auto* cancel = layout.Add<QPushButton>(kCancelId, 227, 82, 50, 14);
    QObject::connect(show, &QCheckBox::clicked, [this] { OnShowPasswordClicked(); });
    QObject::connect(ok, &QPushButton::clicked, [this] { OnOk(); });
    QObject::connect(cancel, &QPushButton::clicked, [this] { EndDialog(IDCANCEL); });
    for (QLineEdit* box : {UserNameBox(), MaskedPasswordBox(), PlainPasswordBox()})
        QObject::connect(box, &QLineEdit::returnPressed, [this] { OnOk(); });

    SetItemTextFromId(501, kPromptId, this);
    SetItemTextFromId(502, kUserNameLabelId, this);
    SetItemTextFromId(503, kPasswordLabelId, this);
    SetItemTextFromId(504, kShowPasswordId, this);
    SetItemTextFromId(125, kCancelId, this);
    UserNameBox()->setText(m_strUserName);
    // Without a stored name the focus is not set here, as the name has to be typed first.
    if (!m_strUserName.isEmpty()) MaskedPasswordBox()->setFocus();
    if (m_bLoginRefused) ShowRefusal();
    return true;
}

// Leaves m_bLoginRefused set, so later openings show the text too until SetLoginRefused(false) is
// called.
void PassAndIdDlg::ShowRefusal() {
    QLabel* refused = RefusedLabel();
    SetItemTextFromId(kTextLoginRefused, kRefusedId, this);
    QPalette palette = refused->palette();
    palette.setColor(QPalette::WindowText, Qt::darkRed);
    refused->setPalette(palette);
    refused->show();
}

void PassAndIdDlg::OnShowPasswordClicked() {
    // clicked comes after the box has toggled, so isChecked is already the new state.
    const bool plain = ShowPasswordBox()->isChecked();
    QLineEdit* from = plain ? MaskedPasswordBox() : PlainPasswordBox();
    QLineEdit* to = plain ? PlainPasswordBox() : MaskedPasswordBox();
    // The text is carried over at each switch only; between switches the hidden box keeps its
    // older text.
    to->setText(from->text());
    to->show();
    from->hide();
    PasswordLabel()->setBuddy(to);
}

void PassAndIdDlg::OnOk() {
    m_strUserName = UserNameBox()->text();
    // Only the visible box is up to date: with "ab" typed masked, the tick set and "c" added, the
    // masked box still holds "ab" and the plain one "abc".
    m_strPassword = (ShowPasswordBox()->isChecked() ? PlainPasswordBox() : MaskedPasswordBox())->text();
    EndDialog(IDOK);
}

// These lookups give null for a missing control or one of another type, and the methods above use
// the result unchecked.
QLineEdit* PassAndIdDlg::UserNameBox() const { return qobject_cast<QLineEdit*>(GetDlgItem(kUserNameId)); }
QLineEdit* PassAndIdDlg::MaskedPasswordBox() const { return qobject_cast<QLineEdit*>(GetDlgItem(kMaskedPasswordId)); }
QLineEdit* PassAndIdDlg::PlainPasswordBox() const { return qobject_cast<QLineEdit*>(GetDlgItem(kPlainPasswordId)); }
QLabel* PassAndIdDlg::PasswordLabel() const { return qobject_cast<QLabel*>(GetDlgItem(kPasswordLabelId)); }
QLabel* PassAndIdDlg::RefusedLabel() const {
    return qobject_cast<QLabel*>(GetDlgItem(kRefusedId));
}
QCheckBox* PassAndIdDlg::ShowPasswordBox() const { return qobject_cast<QCheckBox*>(GetDlgItem(kShowPasswordId)); }
