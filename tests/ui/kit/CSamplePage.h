#pragma once

#include <string>
#include <vector>

#include "ui/framework/CDlgTmpTab.h"

class CCloseUpComboBox;
class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

// A tab page with one control of each kind the framework treats apart (label, push button,
// check box, line edit, close-up combo box, list), its texts from the string table, and a log
// of the protocol calls it receives ("UpdateView", "SetTexts", "NotifyState 0 2", ...).
class CSamplePage : public CDlgTmpTab {
public:
    enum ControlId {
        kLabel = 1001,
        kButton = 1002,
        kCheckBox = 1003,
        kEdit = 1004,
        kCombo = 1005,
        kList = 1006,
    };

    CSamplePage(std::string name, CTmplDlg* parent, unsigned labelTextId = 117);

    bool IsOwnControl(QWidget* control) override;
    void NotifyState(int kind, int value) override;
    void UpdateView() override;
    void SetTexts() override;

    const std::string& Name() const { return m_name; }
    std::vector<std::string>& Log() { return m_log; }
    int Count(const std::string& entry) const;
    // The shared log of several pages, each entry prefixed with the page's name.
    void ShareLog(std::vector<std::string>* shared) { m_pShared = shared; }

    QLabel* Label() const;
    QPushButton* Button() const;
    QCheckBox* CheckBox() const;
    QLineEdit* Edit() const;
    CCloseUpComboBox* Combo() const;
    QListWidget* List() const;

protected:
    bool OnInitDialog() override;

private:
    void Note(const std::string& entry);

    std::string m_name;
    unsigned m_labelTextId;
    std::vector<std::string> m_log;
    std::vector<std::string>* m_pShared = nullptr;
};
