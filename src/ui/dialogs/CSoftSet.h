#pragma once

#include <QPointer>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>

#include "ui/dialogs/ComPortList.h"
#include "ui/framework/CTmplDlg.h"
#include "ui/texts/CLanguage.h"

class CCloseUpComboBox;
class CConnectionOwnerIF;
class CProgDlg;
class CUItoDataIF;
class QComboBox;
class QPushButton;

// The connection and language dialog: the user chooses a station's USB port or types an IPv4
// address, connects or disconnects, and chooses the language of every window. The main window
// keeps one for the whole run and runs it modally; its reconnect prompt uses Connect without
// showing it. The dialog keeps the language ("language.cnf") and the last connection
// ("log.vrk") in the per-user folder for the next run.
class CSoftSet : public CTmplDlg, public CLanguage {
public:
    static constexpr int kTemplateId = 141;
    static constexpr int kPortListId = 1009;
    static constexpr int kLanguageListId = 1010;
    static constexpr int kKindListId = 1011;
    static constexpr int kConnectId = 1012;
    static constexpr int kDisconnectId = 1013;
    static constexpr int kVersionLabelId = 1037;
    static constexpr int kAddressBoxId = 1089;
    static constexpr int kRefreshTimer = 2000;
    // Kind list entries and the hub's connection kinds.
    static constexpr int kKindUsb = 0;
    static constexpr int kKindNetwork = 1;
    // The end code of a progress that RetryConnect ends.
    static constexpr int kEndedByOwner = 7;

    explicit CSoftSet(CTmplDlg* parent);
    ~CSoftSet() override;

    void SetHub(CUItoDataIF* hub) { m_pHub = hub; }
    void SetOwner(CConnectionOwnerIF* owner) { m_pOwner = owner; }
    // Where the port list comes from (tests point it at a fake sysfs tree).
    void SetPortListSource(const PortListSource& source) { m_portSource = source; }
    // The port appended to a network address; 80, the station's web API.
    void SetWebPort(uint16_t port) { m_wWebPort = port; }

    // Connects to a port (USB) or an address (network) of the kind in the kind list, or of the
    // reconnect kind while the dialog has no window, and runs the progress dialog; true when
    // every expected reply of the start-up arrived. Made again for each RetryConnect meanwhile.
    bool Connect(const QString& address);
    bool IsConnecting() const { return m_bConnecting; }
    // Runs the call at once, or, while a connect is under way, once that connect has returned and
    // the boxes it left to tell have been answered: asked as the connect's progress ends, a run of
    // this dialog would run that progress again from inside its own run. Only the last call asked
    // meanwhile runs, and not once the context has gone.
    void WhenNotConnecting(QObject* context, std::function<void()> call);
    // The user asked to try the failed connection again: an attempt under way ends and Connect
    // makes it again; else the open dialog connects to the stored address as its Connect button
    // would, staying in view meanwhile.
    void RetryConnect();
    // Asks the owner to disconnect and stop its status refresh.
    void Disconnect();
    bool IsConnectedState() const { return m_nConnState != 0; }
    // Set when the hub accepted the current connection attempt.
    bool IsConnected() const { return m_byConnected != 0; }
    const QString& StoredAddress() const { return m_strStoredAddress; }
    int32_t LanguageIndex() const { return m_nLanguageIndex; }
    CProgDlg& ProgressDialog() { return *m_pProgDlg; }

    // Kind 0: the connection state; kind 1: the language changed. Passed on to the progress
    // dialog while it is open.
    void NotifyState(int kind, int value) override;
    bool IsOwnControl(QWidget* control) override;

    // Chooses the start language (saved index, else the locale) and applies it.
    void InitLanguage();
    // Applies the language of the index to the dialog and the owner and saves the index.
    void ApplyLanguage(int32_t languageIndex);

    QComboBox* PortList() const;
    QComboBox* KindList() const;
    QComboBox* AddressBox() const;
    CCloseUpComboBox* LanguageList() const;
    QPushButton* ConnectButton() const;
    QPushButton* DisconnectButton() const;

protected:
    bool OnInitDialog() override;
    void OnShowWindow(bool shown) override;
    void OnTimer(int id) override;

private:
    void BuildControls();
    void SetTexts();
    void FillKindList();
    void ShowConnectionButtons();
    void ShowLayoutOfKind(int kind);
    void RefreshControls(bool withMessages);
    void RefreshAddressBox(const QString& lastAddress, bool withMessages);
    void RefreshPortList(bool withMessages);
    void FillPortList();
    void FitPortRow();
    QString GetConnectTarget();
    bool ConnectHub(const QString& address, int kind);
    bool ConnectOnce(const QString& address);
    void ConnectAndEnd(const QString& target);
    // The dialog whose window what a connect shows goes over.
    CTmplDlg& ConnectRunner();
    bool RunConnectProgress();
    void OnConnectClicked();
    void OnAddressChanged();
    void OnLanguageClosedUp();
    void OnKindChanged();

    int32_t m_nReconnectKind = kKindUsb;
    QString m_strStoredAddress;
    uint8_t m_byConnected = 0;
    bool m_bConnecting = false;
    bool m_bRetryAsked = false;
    struct AfterConnect {
        QPointer<QObject> context;
        std::function<void()> call;
    } m_afterConnect;
    CUItoDataIF* m_pHub = nullptr;
    CConnectionOwnerIF* m_pOwner = nullptr;
    int32_t m_nConnState = 0;
    int32_t m_nLanguageIndex = -1;
    std::unique_ptr<CProgDlg> m_pProgDlg;
    PortListSource m_portSource;
    // The port row as the template lays it out, before it grows for a long port name.
    struct PortRowPlace {
        int listWidth = 0;
        int buttonX = 0;
        int windowWidth = 0;
    } m_portRowPlace;
    uint16_t m_wWebPort = 80;
};
