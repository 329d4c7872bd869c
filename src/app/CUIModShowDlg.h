#pragma once

#include <QColor>
#include <QPoint>
#include <QString>
#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/CPollWorker.h"
#include "app/SubWindowCascade.h"
#include "data/UnitErrorEntry.h"
#include "iodd/IoddDocument.h"
#include "iodd/store/ReadWriteIoddMapFile.h"
#include "ui/dialogs/CConnectionOwnerIF.h"
#include "ui/pages/SubWindowShowIF.h"
#include "ui/framework/CDlgHaveTab.h"
#include "ui/units/CUIDataCnv.h"

class CSoftSet;
class CSubDlg;
class CUItoDataIF;
class PassAndIdDlg;
class QLabel;

// The program's main window. It opens by making sure of the IODD store folder, loading the IO-Link
// standard definitions and running the connection dialog; then its worker thread sends and
// receives while its timers analyse the replies, check time-outs, poll the station and step a
// new connection through its start-up, binding every unit to its sub-window. Its status area
// shows the link, the web interface's lamp and the station's error summary above the five
// station pages.
class CUIModShowDlg : public CDlgHaveTab, public CConnectionOwnerIF, public SubWindowShowIF {
public:
    static constexpr int kTemplateId = 103;
    static constexpr int kSubWindowCount = 18;
    static constexpr int kPageCount = 5;
    static constexpr int kMinWidth = 720;
    static constexpr int kMinHeight = 680;
    // Room for the station pages at the first opening.
    static constexpr int kStartWidth = 960;
    static constexpr int kStartHeight = 760;

    enum ControlId {
        kTabCtrlId = 1000,
        kStatusLine1Id = 1016,
        kStatusLine2Id = 1017,
        kTitleId = 1018,
        kConnectButtonId = 1008,
        kWebLampId = 1010,
        kConnLampId = 1009,
        kCommLabelId = 1047,
        kWebLabelId = 1048,
        kErrorGroupId = 1049,
    };
    enum TimerId {
        kAnalysisTimer = 100,
        kStartupTimer = 201,
        kStatusTimer = 300,
        kGroup0Timer = 2500,
        kGroup1Timer = 15000,
        kGroup2Timer = 25000,
        kRewindTimer = 3600000,
    };
    enum AppMessage {
        kBindNext = 1,
        kAuthLost = 2,
        kNoResponse = 3,
        kCommLost = 4,
    };
    // Windows colour references, 0x00BBGGRR.
    static constexpr uint32_t kGreen = 0x6BB000;
    static constexpr uint32_t kRed = 0x3DFF;
    static constexpr uint32_t kGrey = 0xE2E8E7;
    // The connection state while the program talks to the station over its web API.
    static constexpr int kConnectedOverWeb = 2;
    static constexpr uint32_t kBlack = 0;

    using StdDefinitions = std::map<std::string, IoddDocument*>;
    using SubWindows = std::array<CSubDlg*, kSubWindowCount>;

    explicit CUIModShowDlg(CTmplDlg* parent);
    ~CUIModShowDlg() override;

    void SetComAndData(CUItoDataIF* hub);
    void SetSubWindows(const SubWindows& subWindows) { m_subWindows = subWindows; }
    // Where the standard definitions are looked for, in order.
    void SetStdDefFolders(std::vector<std::string> folders) { m_stdDefFolders = std::move(folders); }

    void NotifyState(int kind, int value) override;
    void Disconnect() override;
    void TellUnansweredWrites() override;
    bool IsOwnControl(QWidget* control) override;
    void ShowSubWindow(int index) override;

    // The window asked during its opening to end the program, or was ended before its run.
    bool EndedWhileOpening() const { return m_bEndedWhileOpening; }
    // After the modal run: polling off, the pages of this window and of the bound sub-windows
    // and the window itself destroyed.
    void EndRun();
    // Ends the worker thread after the step it is in; the hub may go after this.
    void StopWorker() { m_worker.Stop(); }
    bool IsWorkerRunning() const { return m_worker.IsRunning(); }

    CSoftSet& SoftSet() { return *m_pSoftSet; }
    PassAndIdDlg& LoginDialog() { return *m_pLogin; }
    CDlgTmpTab* PageObject(int tab) const;
    const StdDefinitions& StdDefinitionMap() const { return m_stdDefinitions; }
    int StartupState() const { return m_nStartupState; }
    int ConnState() const { return m_nConnState; }
    int BoundCount() const { return m_nBoundCount; }
    bool IsPolling() const { return m_worker.IsPolling(); }
    bool IsAuthLost() const { return m_bAuthLost.load(); }
    QLabel* Control(int controlId) const;
    uint32_t ConnLampColor() const { return m_dwConnLampColor; }
    uint32_t WebLampColor() const { return m_dwWebLampColor; }
    uint32_t StatusColor() const { return m_dwStatusColor; }

    void SetTexts();
    void SetupTabs(bool create);
    bool LoadStdDefinitions();
    void RefreshStatus();
    void MakeErrorSummary(QString& first, QString& second);
    void TellStaleValues(QString& first);
    uint32_t FindTerminalUnitId();
    bool RunConnectDialog();
    bool RewindDebugFile();

protected:
    bool OnInitDialog() override;
    QWidget* MakeWindow(QWidget* parentWindow) override;
    void OnTimer(int id) override;
    void OnAppMessage(int number) override;
    void OnSize(int width, int height) override;

private:
    void BuildControls();
    bool OpenStation();
    void WirePages();
    void WorkerLoop();
    void SetPolling(bool on) { m_worker.SetPolling(on); }
    void SetConnState(int state);
    void StartComm();
    void HideForConnect();
    void StepStartup();
    void StartStationPolling(int tab, bool units);
    void EndUnitlessStartup();
    // The texts of this window, its pages and its bound unit windows in the language given.
    void ApplyLanguage(int languageId);
    void PrepareBinding();
    void BindNextSubWindow();
    // Resends what timed out; true when the link gave up and its end is told.
    bool CheckResend();
    // True when the station's units changed under the program: the link is ended and a
    // reconnect offered, since every unit read would go to the wrong unit.
    bool TellUnitsChanged();
    // Ends the link and offers Retry with the text saying why; dropUnits lets the windows of the
    // units read at the connect go with it.
    void EndLinkOfferingRetry(unsigned textId, bool dropUnits = false);
    void DropFormerUnits();
    void ShowRefusedWrites();
    void OnAuthLost();
    // The link of that number is the one up.
    bool IsLinkUp(unsigned link) const;
    // The box that offers Retry, with the text saying why the link ended, shown after the tick.
    void AskReconnect(unsigned textId);
    QString LinkEndText(unsigned textId);
    // The lines of the writes the link took along untold, refused, unanswered or never sent; none
    // are kept.
    QStringList LostWriteLines();
    // Ends the link without a word; whoever calls it tells what went with it.
    void CloseLink();
    void AnswerReconnect(int answer);
    bool Reconnect();
    // No station page shown, and the second status line says why: the station's units are unread.
    void ShowUnitsUnread(unsigned textId);
    void ShowMainWindow();
    bool OnClose();
    bool HasForcedUnit();
    void ShowAboutBox();
    void SetLampText(int controlId, const QString& text, uint32_t color);
    void NameLamp(int controlId);
    void SetStatusAreaTexts();
    void SetStatusLines(const QString& first, const QString& second);
    void ShowOfflineWord();
    bool IsWebLampLit();
    void ResetWebLamp();
    void ShowWebLampState();
    void ForEachBoundSubWindow(const std::function<void(CSubDlg&)>& visit);
    std::vector<uint32_t> UnitIdWords();

    CUItoDataIF* m_pHub = nullptr;
    SubWindows m_subWindows{};
    std::unique_ptr<CSoftSet> m_pSoftSet;
    std::unique_ptr<PassAndIdDlg> m_pLogin;
    std::array<std::unique_ptr<CDlgTmpTab>, kPageCount> m_pageObjects;
    CUIDataCnv m_errorDisplays;
    ReadWriteIoddMapFile m_ioddStore;
    IoddDocument m_stdDefinition10;
    IoddDocument m_stdDefinition11;
    StdDefinitions m_stdDefinitions;
    std::vector<std::string> m_stdDefFolders;
    std::vector<UnitErrorEntry> m_errors;
    int m_nConnState = 0;
    int m_nStartupState = 0;
    int m_nToldLanguage = -1;
    int m_nBoundCount = 0;
    uint32_t m_dwConnLampColor = kRed;
    uint32_t m_dwWebLampColor = kGrey;
    uint32_t m_dwStatusColor = kBlack;
    bool m_bEndedWhileOpening = false;
    bool m_bOpened = false;
    // Where the window was when a connect hid it; it comes back there.
    std::optional<QPoint> m_hiddenAt;
    SubWindowCascade m_subWindowCascade;
    std::atomic<bool> m_bAuthLost{false};
    // Raised as each link ends, so that a login asked by one is never asked for a later one.
    std::atomic<unsigned> m_linkNumber{0};
    // The link whose request met the login challenge.
    std::atomic<unsigned> m_authLostLink{0};
    // A login was handed to the hub on this connection.
    bool m_bLoginGiven = false;
    // Last: the worker starts in the constructor and may use everything above.
    CPollWorker m_worker;
};
