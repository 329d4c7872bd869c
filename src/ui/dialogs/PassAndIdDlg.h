#pragma once

#include <QString>

#include "ui/framework/CTmplDlg.h"

class QCheckBox;
class QLabel;
class QLineEdit;

// Asks for the user name and password with which the web-API transport answers a station that
// demands a login. Each opening offers the user name of the last OK, the password box empty and
// the typing there, so that only the password has to be typed anew; opened again because the
// station refused the last OK's login, it says so. Enter in a box is OK.
class PassAndIdDlg : public CTmplDlg {
public:
    static constexpr int kTemplateId = 199;
    static constexpr int kUserNameId = 1005;
    static constexpr int kMaskedPasswordId = 1006;
    static constexpr int kPlainPasswordId = 1007;
    static constexpr int kShowPasswordId = 1076;
    static constexpr int kPromptId = 1090;
    static constexpr int kUserNameLabelId = 1091;
    static constexpr int kPasswordLabelId = 1092;
    static constexpr int kRefusedId = 1093;
    static constexpr int kOkId = 1;
    static constexpr int kCancelId = 2;

    explicit PassAndIdDlg(CTmplDlg* parent);

    const QString& UserName() const { return m_strUserName; }
    const QString& Password() const { return m_strPassword; }
    // Whether the next opening tells the user that the station refused the last OK's login.
    void SetLoginRefused(bool refused) { m_bLoginRefused = refused; }

    bool IsOwnControl(QWidget*) override { return false; }

    QLineEdit* UserNameBox() const;
    QLineEdit* MaskedPasswordBox() const;
    QLineEdit* PlainPasswordBox() const;
    QCheckBox* ShowPasswordBox() const;
    QLabel* RefusedLabel() const;
    QLabel* PasswordLabel() const;

protected:
    bool OnInitDialog() override;

private:
    void ShowRefusal();
    void OnShowPasswordClicked();
    void OnOk();

    QString m_strPassword;
    QString m_strUserName;
    bool m_bLoginRefused = false;
};
