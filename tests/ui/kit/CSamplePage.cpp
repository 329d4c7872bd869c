/*
 * A page of real controls, laid out once in OnInitDialog and found again by control id, which the
 * typed accessors and the text setting both rely on. The framework's calls go through Note, which
 * writes them to the page's own log and, when one is shared, to a log common to several pages. A
 * test can thus check one page with Count or the order of calls across pages.
 */
#include "ui/kit/CSamplePage.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <algorithm>

#include "ui/framework/CCloseUpComboBox.h"
#include "ui/framework/CDialogUnits.h"
#include "ui/framework/SetItemTextFromId.h"

CSamplePage::CSamplePage(std::string name, CTmplDlg* parent, unsigned labelTextId)
    : CDlgTmpTab(0, parent), m_name(std::move(name)), m_labelTextId(labelTextId) {}

bool CSamplePage::OnInitDialog() {
    const CDialogUnits units(Window()->font());
    // Positions and sizes are in dialog units, converted with the window's font, so the layout
    // follows the font size. Registering the control under its id is what the accessors below
    // depend on.
    auto place = [&](int id, QWidget* control, int x, int y, int width, int height) {
        control->setGeometry(units.ToPixels(x, y, width, height));
        RegisterControl(id, control);
    };
    place(kLabel, new QLabel(Window()), 7, 7, 150, 10);
    place(kButton, new QPushButton(Window()), 7, 22, 60, 14);
    place(kCheckBox, new QCheckBox(Window()), 75, 22, 90, 14);
    place(kEdit, new QLineEdit(Window()), 7, 42, 80, 14);
    auto* combo = new CCloseUpComboBox(Window());
    combo->addItems({QStringLiteral("Alpha"), QStringLiteral("Beta"), QStringLiteral("Gamma")});
    place(kCombo, combo, 95, 42, 60, 60);
    // The combo was placed 60 units high; only its height is cut back to 14, the same as the line
    // edit beside it.
    combo->resize(combo->width(), units.Y(14));
    auto* list = new QListWidget(Window());
    list->addItems({QStringLiteral("Alpha"), QStringLiteral("Beta")});
    place(kList, list, 7, 62, 150, 40);
    return true;
}

// The label, line edit and list are left out, so a test meets both answers.
bool CSamplePage::IsOwnControl(QWidget* control) {
    return control == Button() || control == CheckBox() || control == Combo();
}

// UpdateView on a page named page0 is logged as "UpdateView" here and as "page0 UpdateView" in the
// shared log, which must outlive the calls made to this page.
void CSamplePage::Note(const std::string& entry) {
    m_log.push_back(entry);
    if (m_pShared != nullptr) m_pShared->push_back(m_name + " " + entry);
}

// Whole entries are compared: "NotifyState" does not count "NotifyState 0 2".
int CSamplePage::Count(const std::string& entry) const {
    return static_cast<int>(std::count(m_log.begin(), m_log.end(), entry));
}

// Logged before the base class acts, so anything its handling logs on this page comes after this
// entry.
void CSamplePage::NotifyState(int kind, int value) {
    Note("NotifyState " + std::to_string(kind) + " " + std::to_string(value));
    CDlgTmpTab::NotifyState(kind, value);
}

void CSamplePage::UpdateView() { Note("UpdateView"); }

void CSamplePage::SetTexts() {
    Note("SetTexts");
    SetItemTextFromId(m_labelTextId, kLabel, this);
    SetItemTextFromId(112, kButton, this);
    SetItemTextFromId(113, kCheckBox, this);
}

QLabel* CSamplePage::Label() const { return qobject_cast<QLabel*>(GetDlgItem(kLabel)); }
QPushButton* CSamplePage::Button() const { return qobject_cast<QPushButton*>(GetDlgItem(kButton)); }
QCheckBox* CSamplePage::CheckBox() const { return qobject_cast<QCheckBox*>(GetDlgItem(kCheckBox)); }
QLineEdit* CSamplePage::Edit() const { return qobject_cast<QLineEdit*>(GetDlgItem(kEdit)); }
CCloseUpComboBox* CSamplePage::Combo() const { return qobject_cast<CCloseUpComboBox*>(GetDlgItem(kCombo)); }
QListWidget* CSamplePage::List() const { return qobject_cast<QListWidget*>(GetDlgItem(kList)); }
