/*
 * Drives the connection dialog against a recording hub and owner and a made-up device tree, and
 * checks which ports and addresses it offers, when Connect can be pressed and what an attempt sets
 * off. The user file log.vrk is written before Run, because the dialog reads it at opening to
 * choose its layout and preselect the last address. The progress dialog runs modally inside the
 * click on Connect, so its answer has to be arranged before that click. Hub and owner log their
 * calls as text; tests clear those logs between steps to check order, and to check that nothing
 * was called.
 */
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <functional>

#include "ui/dialogs/CProgDlg.h"
#include "ui/framework/CCloseUpComboBox.h"
#include "ui/dialogs/ComPortList.h"
#include "ui/dialogs/SoftSetFixture.h"
#include "ui/framework/runs/MsgBoxResult.h"
#include "ui/framework/ParseIpv4Address.h"
#include "ui/kit/CEnvironmentScope.h"
#include "ui/kit/CMsgBoxAnswerer.h"
#include "ui/kit/UserChoice.h"
#include "ui/kit/UserClick.h"
#include "ui/kit/UserTyping.h"
#include "ui/kit/WaitUntil.h"

namespace {

class SoftSetConnectTest : public SoftSetFixture {
protected:
    // Goes through the line edit as key strokes, so the box's filter for digits and dots applies
    // as it does to a user.
    void TypeAddress(const QString& text) { TypeInto(m_dialog.AddressBox()->lineEdit(), text); }
    std::vector<std::string> HubConnects() const { return m_hub.CallsStartingWith("Connect("); }
    // Index of the first owner call equal to call, -1 when there is none.
    int OwnerCallAt(const std::string& call, int from = 0) const {
        // from must lie between 0 and the number of calls. The result counts from the start of the
        // log and not from from, so indexes of several searches can be compared.
        const auto& calls = m_owner.Calls();
        const auto found = std::find(calls.begin() + from, calls.end(), call);
        return found == calls.end() ? -1 : static_cast<int>(found - calls.begin());
    }
};

// ---- port list and its refresh

TEST_F(SoftSetConnectTest, ThePortOfTheLastAddressIsSelectedAndAUsersChoiceSurvivesTheRefresh) {
    AddStationPort("ttyACM0");
    m_tree.AddUsbTty("ttyACM1", "3a7f", "2001", "0000", "KS-PN");
    // The file holds OK or NG for the last attempt, then the odd line end "\r\r\n", then the
    // address. Naming the first port matters: without a last port the last entry would be
    // selected.
    WriteUserFile("log.vrk", "OK\r\r\n/dev/ttyACM0");
    Run([&] {
        EXPECT_EQ(m_dialog.PortList()->count(), 2);
        EXPECT_EQ(m_dialog.PortList()->currentIndex(), 0);
        EXPECT_TRUE(m_dialog.ConnectButton()->isEnabled());
        ChooseItemByClickAt(m_dialog.PortList(), 1);
        // Fires the refresh by hand instead of waiting for its interval. The choice must stay at
        // entry 1, though the file still names entry 0.
        m_dialog.Timers().Fire(CSoftSet::kRefreshTimer);
        EXPECT_EQ(m_dialog.PortList()->currentIndex(), 1);
        EXPECT_EQ(m_dialog.PortList()->count(), 2);
        Close();
    });
}

// Escape ends nothing, from whichever control has the focus, in either layout, and asks the
// owner nothing; in the open language list it only closes the list. The close box ends the dialog.
TEST_F(SoftSetConnectTest, EscapeLeavesTheDialogOpenAndOnlyTheCloseBoxEndsIt) {
    AddStationPort();
    const struct {
        const char* name;
        // A function and not a pointer, because the control is looked up once the dialog is open;
        // the focused one is not known before.
        std::function<QWidget*()> control;
    } starts[] = {
        {"the control focused at opening", [] { return QApplication::focusWidget(); }},
        {"Connect", [this] { return m_dialog.ConnectButton(); }},
        {"the port list", [this] { return m_dialog.PortList(); }},
        {"the kind list", [this] { return m_dialog.KindList(); }},
        {"the language list", [this] { return m_dialog.LanguageList(); }},
        {"the address box", [this] {
             // The address box is in view only in the network layout, so this start switches to it
             // first.
             ChooseItemByClickAt(m_dialog.KindList(), CSoftSet::kKindNetwork);
             TypeAddress(QStringLiteral("10.0.0.7"));
             return m_dialog.AddressBox();
         }},
    };
    for (const auto& start : starts) {
        EXPECT_EQ(Run([&] {
                      // Gets the language list's pop-up out of the way, so that the Escapes below
                      // go to the control under test.
                      DismissByEscape(m_dialog.LanguageList());
                      QWidget* control = start.control();
                      ASSERT_NE(control, nullptr) << start.name;
                      TabTo(control);
                      // Cleared after the preparations, so that only calls made by the Escapes
                      // would count.
                      m_owner.ClearCalls();
                      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
                      // A second press, in case the first only changed something inside the
                      // control.
                      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
                      EXPECT_TRUE(m_dialog.Window()->isVisible()) << start.name;
                      EXPECT_EQ(m_owner.Calls(), std::vector<std::string>{}) << start.name;
                      // The run ends here with IDCANCEL, which is also what Escape would have
                      // given; the visibility check above is what tells the two apart.
                      Close();
                  }),
                  IDCANCEL)
            << start.name;
    }
}

// The list is looked at every two seconds; only a changed one is filled again.
TEST_F(SoftSetConnectTest, TheRefreshLeavesAnUnchangedListAloneAndRefillsAChangedOne) {
    AddStationPort("ttyACM0");
    Run([&] {
        // Attached once the dialog is open, so the first filling of the list is not counted.
        QSignalSpy choiceChanges(m_dialog.PortList(), &QComboBox::currentIndexChanged);
        m_dialog.Timers().Fire(CSoftSet::kRefreshTimer);
        EXPECT_EQ(choiceChanges.count(), 0);
        m_tree.AddUsbTty("ttyACM1", "3a7f", "2001", "0000", "KS-PN");
        m_dialog.Timers().Fire(CSoftSet::kRefreshTimer);
        // Refilling a combo box changes its current index on the way, so the signal shows that the
        // list was rebuilt, even though entry 0 is selected again at the end.
        EXPECT_GT(choiceChanges.count(), 0);
        EXPECT_EQ(m_dialog.PortList()->count(), 2);
        // The former choice is kept: the new port becomes the last entry, but that default applies
        // only when no port was chosen.
        EXPECT_EQ(m_dialog.PortList()->currentIndex(), 0);
        Close();
    });
}

// A port whose name is longer than the list's place in the dialog: its open pop-up shows every
// name whole, and the list's tip names the chosen port whole.
TEST_F(SoftSetConnectTest, ALongPortNameIsShownWholeInTheOpenListAndInTheTip) {
    m_tree.AddUsbTty("ttyACM0", "3a7f", "0001", "0000", "KSV_STATION_PORT on a long USB hub cable");
    Run([&] {
        QComboBox* list = m_dialog.PortList();
        ASSERT_EQ(list->count(), 1);
        const QString name = list->itemText(0);
        EXPECT_EQ(list->toolTip(), name);
        QTest::mouseClick(list, Qt::LeftButton);
        // The pop-up may take a moment to appear, and its width means nothing before that.
        ASSERT_TRUE(WaitUntil([list] { return list->view()->isVisible(); }));
        QAbstractItemView* popup = list->view();
        // The viewport is the area left for the text without frame and scroll bar, so the name has
        // to fit there and not just in the pop-up's outer width.
        EXPECT_GE(popup->viewport()->width(), popup->fontMetrics().horizontalAdvance(name));
        DismissByEscape(list);
        Close();
    });
}

// No log.vrk is written here, so there is no last port to look for, and the second of the two
// entries is taken.
TEST_F(SoftSetConnectTest, WithoutALastPortTheLastEntryIsSelected) {
    AddStationPort("ttyACM0");
    m_tree.AddUsbTty("ttyACM1", "3a7f", "2001", "0000", "KS-PN");
    Run([&] {
        EXPECT_EQ(m_dialog.PortList()->currentIndex(), 1);
        EXPECT_TRUE(m_dialog.PortList()->currentText().startsWith("KS-PN (/dev/ttyACM1) KS "));
        Close();
    });
}

TEST_F(SoftSetConnectTest, WithoutAStationPortTheUserIsAskedToConnectOneAndTheRefreshFindsIt) {
    // A serial adapter that is no station: it is in the tree but must not reach the list.
    m_tree.AddUsbTty("ttyUSB0", "0403", "6001", "0600", "FT232R USB UART");
    CMsgBoxAnswerer answerer;
    // Arranged before Run, because the box comes up while the dialog opens, ahead of the first
    // step of the lambda.
    answerer.Answer(IDOK);
    Run([&] {
        ASSERT_EQ(answerer.Seen().size(), 1u);
        // This caption ends with a blank, unlike the one of the box for a failed connection.
        EXPECT_EQ(answerer.Seen()[0].caption, "KSVTools ");
        EXPECT_EQ(answerer.Seen()[0].text, "Connect KS to PC.");
        EXPECT_FALSE(m_dialog.PortList()->isEnabled());
        EXPECT_FALSE(m_dialog.ConnectButton()->isEnabled());
        AddStationPort("ttyACM0");
        m_dialog.Timers().Fire(CSoftSet::kRefreshTimer);
        EXPECT_TRUE(m_dialog.PortList()->isEnabled());
        EXPECT_TRUE(m_dialog.ConnectButton()->isEnabled());
        // Still one box: the refresh looks for ports quietly and does not ask the user again.
        EXPECT_EQ(answerer.Seen().size(), 1u);
        Close();
    });
}

TEST_F(SoftSetConnectTest, TheLastConnectionFileChoosesTheLayout) {
    AddStationPort();
    // The network layout needs both an OK and an address made of digits and dots. An NG before the
    // same address, a device path, or an address with a path behind it gives the port layout.
    const struct {
        const char* file;
        bool network;
        const char* boxText;
    } cases[] = {
        {"OK\r\r\n10.0.0.5", true, "10.0.0.5"},
        {"NG\r\r\n10.0.0.5", false, ""},
        {"OK\r\r\n/dev/ttyACM0", false, ""},
        {"OK\r\r\n1.2.3.4/x?y", false, ""},
    };
    for (const auto& c : cases) {
        // Rewritten for each pass over the same dialog, so the file has to be read at each opening
        // and not once at construction.
        WriteUserFile("log.vrk", c.file);
        Run([&] {
            EXPECT_EQ(m_dialog.KindList()->currentIndex(), c.network ? 1 : 0) << c.file;
            EXPECT_EQ(m_dialog.AddressBox()->isVisible(), c.network) << c.file;
            EXPECT_EQ(m_dialog.PortList()->isVisible(), !c.network) << c.file;
            if (c.network) {
                EXPECT_EQ(m_dialog.AddressBox()->currentText(), c.boxText);
            }
            Close();
        });
    }
}

// ---- address entry

TEST(Ipv4AddressTest, OnlyFourDecimalPartsOfAByteAreAnAddress) {
    // Parts are read as decimal even with a leading zero: "010" is 10 (0x0A) and not the octal 8.
    // Refused are three or five parts, an empty part, a trailing dot, a part above 255 and
    // anything after the address.
    const struct {
        const char* text;
        bool accepted;
        uint8_t bytes[4];
    } cases[] = {
        {"192.168.1.10", true, {0xC0, 0xA8, 0x01, 0x0A}}, {"0.0.0.0", true, {0, 0, 0, 0}},
        {"255.255.255.255", true, {255, 255, 255, 255}},  {"010.0.0.1", true, {0x0A, 0, 0, 1}},
        {"192.168.1", false, {}},                         {"192.168.1.256", false, {}},
        {"1.2.3.4.5", false, {}},                         {"1.2.3.4.", false, {}},
        {"1..3.4", false, {}},                            {"1.2.3.4/x?y", false, {}},
        {"", false, {}},
    };
    for (const auto& c : cases) {
        uint8_t bytes[4] = {0xEE, 0xEE, 0xEE, 0xEE};
        EXPECT_EQ(ParseIpv4Address(QString::fromLatin1(c.text), bytes, 4), c.accepted) << c.text;
        if (c.accepted) {
            EXPECT_TRUE(std::equal(bytes, bytes + 4, c.bytes)) << c.text;
        }
    }
    uint8_t small[3] = {};
    // The text is a good address, but four bytes do not fit into three, so the size alone makes it
    // fail.
    EXPECT_FALSE(ParseIpv4Address(QStringLiteral("1.2.3.4"), small, 3));
}

TEST_F(SoftSetConnectTest, ConnectIsEnabledExactlyForAnAcceptedAddressAndLettersAreDropped) {
    WriteUserFile("log.vrk", "OK\r\r\n10.0.0.5");
    const struct {
        const char* typed;
        const char* shown;
        bool enabled;
    } cases[] = {
        {"192.168.1.10", "192.168.1.10", true}, {"0.0.0.0", "0.0.0.0", true},
        {"255.255.255.255", "255.255.255.255", true}, {"010.0.0.1", "010.0.0.1", true},
        {"192.168.1", "192.168.1", false}, {"192.168.1.256", "192.168.1.256", false},
        {"1.2.3.4.5", "1.2.3.4.5", false}, {"1.2.3.4.", "1.2.3.4.", false},
        {"1..3.4", "1..3.4", false}, {"1.2.3.4/x?y", "1.2.3.4", true},
        {"192.168.a", "192.168.", false},
    };
    Run([&] {
        // The cases share one run, so the button has to switch off again after a good address as
        // well as on after a bad one.
        for (const auto& c : cases) {
            TypeAddress(QString::fromLatin1(c.typed));
            EXPECT_EQ(m_dialog.AddressBox()->currentText(), c.shown) << c.typed;
            EXPECT_EQ(m_dialog.ConnectButton()->isEnabled(), c.enabled) << c.typed;
        }
        TypeAddress(QString());
        EXPECT_FALSE(m_dialog.ConnectButton()->isEnabled());
        Close();
    });
    // Typing alone must not start a connection, not even when an address is complete.
    EXPECT_TRUE(HubConnects().empty());
}

TEST_F(SoftSetConnectTest, TheHubGetsTheAddressInItsPlainFormWithTheWebPort) {
    WriteUserFile("log.vrk", "OK\r\r\n10.0.0.5");
    const struct {
        // The hub gets the parsed address written out anew, so the zero in "010" is gone. The last
        // argument is 1 for a network address and 0 for a port.
        const char* typed;
        const char* connect;
    } cases[] = {
        {"192.168.1.10", "Connect(192.168.1.10:80,1)"},
        {"010.0.0.1", "Connect(10.0.0.1:80,1)"},
    };
    for (const auto& c : cases) {
        m_hub.ClearCalls();
        // The previous pass left the dialog connected, which would show Disconnect in Connect's
        // place; this takes it back to unconnected.
        m_dialog.NotifyState(0, 0);
        EXPECT_EQ(Run([&] {
                      TypeAddress(QString::fromLatin1(c.typed));
                      AnswerProgress(m_dialog, IDOK);
                      UserClick(m_dialog.ConnectButton());
                  }),
                  IDOK);
        EXPECT_EQ(HubConnects(), std::vector<std::string>{c.connect});
    }
    // The stored address is the plain form too, without the port number the hub was given.
    EXPECT_EQ(m_dialog.StoredAddress(), "10.0.0.1");
}

// Connect follows the box's text however it got there: picked from the list as well as typed.
TEST_F(SoftSetConnectTest, ARejectedAddressPickedFromTheListDisablesConnect) {
    // Three parts are no address, but the text is digits and dots only, so the box still lists it;
    // one with a path behind it is not listed at all.
    WriteUserFile("log.vrk", "OK\r\r\n1.2.3");
    Run([&] {
        QComboBox* box = m_dialog.AddressBox();
        ASSERT_EQ(box->count(), 1);
        EXPECT_FALSE(m_dialog.ConnectButton()->isEnabled());
        // A good address first, so that the pick below has an enabled button to switch off.
        TypeAddress(QStringLiteral("10.0.0.1"));
        ASSERT_TRUE(m_dialog.ConnectButton()->isEnabled());
        // The user picks the file's address from the drop-down list.
        ChooseItemByClickAt(box, 0);
        ASSERT_EQ(box->currentText(), "1.2.3");
        EXPECT_FALSE(m_dialog.ConnectButton()->isEnabled());
        // Clicking the disabled button must have no effect; the empty hub log after the run shows
        // it.
        UserClick(m_dialog.ConnectButton());
        Close();
    });
    EXPECT_TRUE(HubConnects().empty());
}

// A key that is no digit or dot leaves the box as it was, empty or full, wherever the caret is
// and whatever is selected; no listed address comes back into an emptied box.
TEST_F(SoftSetConnectTest, ALetterLeavesTheBoxAsItWasEmptyOrFull) {
    WriteUserFile("log.vrk", "OK\r\r\n10.0.0.5");
    Run([&] {
        QLineEdit* edit = m_dialog.AddressBox()->lineEdit();
        ASSERT_EQ(edit->text(), "10.0.0.5");
        ASSERT_TRUE(m_dialog.ConnectButton()->isEnabled());
        TypeAddress(QString());
        // For "1a" the digit is taken and only the letter dropped, so the "1" is removed again to
        // have the box empty for the checks.
        for (const char* letters : {"a", "x", "1a"}) {
            QTest::keyClicks(edit, QString::fromLatin1(letters));
            if (letters[0] == '1') {
                EXPECT_EQ(edit->text(), "1");
                QTest::keyClick(edit, Qt::Key_Backspace);
            }
            EXPECT_EQ(edit->text(), "") << letters;
            // Completion would put a listed address back as selected text behind the caret, so a
            // selection here would betray it.
            EXPECT_FALSE(edit->hasSelectedText()) << letters;
            EXPECT_FALSE(m_dialog.ConnectButton()->isEnabled()) << letters;
        }
        TypeAddress(QStringLiteral("192.168.1.10"));
        // Where the caret stands and what is selected when the letters come: at the end, at the
        // start, after Left, and with the whole text selected, where a key that was let through
        // would replace the address.
        const std::function<void()> placings[] = {
            [] {},
            [&] { QTest::keyClick(edit, Qt::Key_Home); },
            [&] { QTest::keyClick(edit, Qt::Key_Left); },
            [&] { QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier); },
        };
        for (const auto& place : placings) {
            place();
            QTest::keyClicks(edit, QStringLiteral("z-/ "));
            EXPECT_EQ(edit->text(), "192.168.1.10");
            EXPECT_TRUE(m_dialog.ConnectButton()->isEnabled());
        }
        // A digit is taken where the caret is: the text decides, here a part above 255.
        QTest::keyClick(edit, Qt::Key_Home);
        QTest::keyClicks(edit, QStringLiteral("9"));
        EXPECT_EQ(edit->text(), "9192.168.1.10");
        EXPECT_FALSE(m_dialog.ConnectButton()->isEnabled());
        Close();
    });
    EXPECT_TRUE(HubConnects().empty());
}

TEST_F(SoftSetConnectTest, AnAddressFileWithAPathIsNeverOfferedNorConnected) {
    AddStationPort();
    WriteUserFile("log.vrk", "OK\r\r\n1.2.3.4/x?y");
    Run([&] {
        // The path behind the address makes the dialog open in the port layout, so the address box
        // has to be brought up by hand.
        ChooseItemByClickAt(m_dialog.KindList(), CSoftSet::kKindNetwork);
        EXPECT_EQ(m_dialog.AddressBox()->count(), 0);
        EXPECT_EQ(m_dialog.AddressBox()->currentText(), "");
        EXPECT_FALSE(m_dialog.ConnectButton()->isEnabled());
        // The owner's reconnect with that address, over the network, reaches no hub either.
        m_dialog.NotifyState(0, 2);
        m_dialog.NotifyState(0, 0);
        Close();
    });
    CMsgBoxAnswerer answerer;
    // Ready for a message box from the attempt below, since nobody would be there to answer it.
    answerer.Answer(IDOK);
    EXPECT_FALSE(m_dialog.Connect(m_dialog.StoredAddress()));
    // The text from the file is kept as it stands; it is refused when connecting and not when
    // read.
    EXPECT_EQ(m_dialog.StoredAddress(), "1.2.3.4/x?y");
    EXPECT_TRUE(HubConnects().empty());
}

// ---- connecting

TEST_F(SoftSetConnectTest, ARefusedConnectionShowsThePlainBoxAndLeavesTheFileAlone) {
    AddStationPort();
    // Makes the hub turn the attempt down at once, so no progress dialog needs an answer here.
    m_hub.refuse = true;
    CMsgBoxAnswerer answerer;
    answerer.Answer(IDOK);
    EXPECT_EQ(Run([&] {
                  UserClick(m_dialog.ConnectButton());
                  ASSERT_EQ(answerer.Seen().size(), 1u);
                  EXPECT_EQ(answerer.Seen()[0].caption, "KSVTools");
                  EXPECT_EQ(answerer.Seen()[0].text, "Failed to communicate with KS.");
                  EXPECT_TRUE(m_dialog.Window()->isVisible());
                  Close();
              }),
              IDCANCEL);
    // The hub was asked once, with the port's device path and 0 for a connection that is not over
    // the network.
    EXPECT_EQ(HubConnects(), std::vector<std::string>{"Connect(/dev/ttyACM0,0)"});
    EXPECT_FALSE(m_dialog.IsConnected());
    // No file was there before and none may be written: a refused attempt leaves no trace, while
    // one that fails later, during the progress, writes NG.
    EXPECT_FALSE(ReadBytes(UserFile("log.vrk")));
}

TEST_F(SoftSetConnectTest, AUsbConnectionWhoseRepliesAllArriveEndsTheDialogAndKeepsThePort) {
    AddStationPort();
    int connectedAt = -1;
    EXPECT_EQ(Run([&] {
                  // Cleared inside the run, so that index 0 below is the first call the click sets
                  // off and not one from the opening.
                  m_owner.ClearCalls();
                  AnswerProgress(m_dialog, IDOK);
                  UserClick(m_dialog.ConnectButton());
              }),
              IDOK);
    // The indexes fix the order: unanswered writes are told first, the new state comes next, and
    // the notification (1,9) follows at some later point.
    EXPECT_EQ(OwnerCallAt("TellUnansweredWrites()"), 0);
    connectedAt = OwnerCallAt("NotifyState(0,1)");
    EXPECT_EQ(connectedAt, 1);
    EXPECT_GT(OwnerCallAt("NotifyState(1,9)", connectedAt), connectedAt);
    EXPECT_EQ(HubConnects(), std::vector<std::string>{"Connect(/dev/ttyACM0,0)"});
    // The bare device path is stored, not the friendly name shown in the list, so the next opening
    // can find the port again.
    EXPECT_EQ(ReadBytes(UserFile("log.vrk")), "OK\r\r\n/dev/ttyACM0");
    EXPECT_TRUE(m_dialog.IsConnected());
    EXPECT_TRUE(m_dialog.IsConnectedState());
}

// The list shows a port as its friendly name; Connect opens the port's own path, which may hold
// blanks and ")" of its own.
TEST_F(SoftSetConnectTest, ConnectOpensTheListedPathWholeWhateverItsTextHolds) {
    QTemporaryDir links;
    const QString path = links.path() + QStringLiteral("/KS station (bench 2) port");
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/null"), path));
    // Set before Run, because the list is filled at opening, and kept until the test ends.
    CEnvironmentScope handedOver(kHandedOverPortVariable, path.toUtf8().constData());
    EXPECT_EQ(
        Run([&] {
            ASSERT_EQ(m_dialog.PortList()->count(), 1);
            // The label puts the path in brackets, and this path has a bracket of its own. Cutting
            // the label at the first ")" would end the path at "(bench 2", so the path cannot
            // simply be read back from the text.
            EXPECT_TRUE(m_dialog.PortList()->currentText().startsWith("KSV_STATION_PORT (" + path + ") KS "));
            AnswerProgress(m_dialog, IDOK);
            UserClick(m_dialog.ConnectButton());
        }),
        IDOK);
    EXPECT_EQ(HubConnects(), std::vector<std::string>{"Connect(" + path.toStdString() + ",0)"});
    EXPECT_EQ(m_dialog.StoredAddress(), path);
}

TEST_F(SoftSetConnectTest, AFailedNetworkProgressKeepsTheDialogWithConnectDisabled) {
    WriteUserFile("log.vrk", "OK\r\r\n10.0.0.5");
    EXPECT_EQ(Run([&] {
                  // The link itself comes up and only the progress fails, so the dialog remains
                  // connected: Disconnect is in view and the owner is not asked to end anything.
                  AnswerProgress(m_dialog, CProgDlg::kFailed);
                  UserClick(m_dialog.ConnectButton());
                  EXPECT_TRUE(m_dialog.Window()->isVisible());
                  EXPECT_FALSE(m_dialog.ConnectButton()->isEnabled());
                  EXPECT_TRUE(m_dialog.DisconnectButton()->isVisible());
                  EXPECT_EQ(OwnerCallAt("Disconnect()"), -1);
                  Close();
              }),
              IDCANCEL);
    EXPECT_EQ(HubConnects(), std::vector<std::string>{"Connect(10.0.0.5:80,1)"});
    // NG with the address: the file is written even so, but the next opening will not choose the
    // network layout from it.
    EXPECT_EQ(ReadBytes(UserFile("log.vrk")), "NG\r\r\n10.0.0.5");
    EXPECT_TRUE(m_dialog.IsConnected());
}

TEST_F(SoftSetConnectTest, ACancelledProgressDisconnects) {
    WriteUserFile("log.vrk", "OK\r\r\n10.0.0.5");
    Run([&] {
        // Cancel differs from a failure in that the link is given up: the owner gets a Disconnect
        // and Connect comes back into view.
        AnswerProgress(m_dialog, IDCANCEL);
        UserClick(m_dialog.ConnectButton());
        EXPECT_TRUE(m_dialog.Window()->isVisible());
        EXPECT_GE(OwnerCallAt("Disconnect()"), 0);
        EXPECT_FALSE(m_dialog.IsConnectedState());
        EXPECT_TRUE(m_dialog.ConnectButton()->isVisible());
        Close();
    });
    // For the file a cancelled progress counts like a failed one.
    EXPECT_EQ(ReadBytes(UserFile("log.vrk")), "NG\r\r\n10.0.0.5");
}

// The owner's reconnect box answered Retry after a failed attempt: the open dialog connects again
// to the same address, in view meanwhile, and ends once that attempt has connected.
TEST_F(SoftSetConnectTest, RetryConnectsAgainToTheSameAddressWithTheDialogInView) {
    AddStationPort();
    bool shownAtTheSecondProgress = false;
    EXPECT_EQ(Run([&] {
                  ChooseItemByClickAt(m_dialog.KindList(), CSoftSet::kKindNetwork);
                  TypeAddress(QStringLiteral("10.0.0.9"));
                  // The first attempt fails, which leaves the dialog open for the retry.
                  AnswerProgress(m_dialog, CProgDlg::kFailed);
                  UserClick(m_dialog.ConnectButton());
                  ASSERT_TRUE(m_dialog.Window()->isVisible());
                  // Looks at the dialog from inside the second progress, the only time at which
                  // hiding it would show.
                  WhenOpen(m_dialog.ProgressDialog(), [&] { shownAtTheSecondProgress = m_dialog.Window()->isVisible(); });
                  AnswerProgress(m_dialog, IDOK);
                  // Called while the dialog's own run is still going, so the success of this
                  // attempt is what ends that run with IDOK.
                  m_dialog.RetryConnect();
              }),
              IDOK);
    EXPECT_EQ(HubConnects(), (std::vector<std::string>{"Connect(10.0.0.9:80,1)", "Connect(10.0.0.9:80,1)"}));
    EXPECT_TRUE(shownAtTheSecondProgress);
    // The mark for an attempt under way has to be gone after a failure followed by a success.
    EXPECT_FALSE(m_dialog.IsConnecting());
}

TEST_F(SoftSetConnectTest, WhileConnectedDisconnectTakesConnectsPlaceAndAsksTheOwner) {
    AddStationPort();
    // State 1 is a connection over a port and 2 one over the network; the dialog must treat both
    // as connected.
    for (int state : {1, 2}) {
        // Sent before the dialog has been opened, so the state must be remembered and shown at
        // opening.
        m_dialog.NotifyState(0, state);
        Run([&] {
            m_owner.ClearCalls();
            EXPECT_TRUE(m_dialog.DisconnectButton()->isVisible());
            EXPECT_FALSE(m_dialog.ConnectButton()->isVisible());
            EXPECT_FALSE(m_dialog.PortList()->isEnabled());
            // The refresh goes on while connected, but must not enable the port list again.
            m_dialog.Timers().Fire(CSoftSet::kRefreshTimer);
            EXPECT_FALSE(m_dialog.PortList()->isEnabled());
            UserClick(m_dialog.DisconnectButton());
            // The dialog asks its owner to end the link, with this one call and no other.
            EXPECT_EQ(m_owner.Calls(), std::vector<std::string>{"Disconnect()"});
            EXPECT_FALSE(m_dialog.DisconnectButton()->isVisible());
            EXPECT_TRUE(m_dialog.ConnectButton()->isVisible());
            EXPECT_TRUE(m_dialog.PortList()->isEnabled());
            Close();
        });
    }
}

TEST_F(SoftSetConnectTest, TheOwnersReconnectUsesTheStoredAddressWithoutShowingTheDialog) {
    WriteUserFile("log.vrk", "OK\r\r\n10.0.0.5");
    EXPECT_EQ(Run([&] {
                  AnswerProgress(m_dialog, IDOK);
                  UserClick(m_dialog.ConnectButton());
              }),
              IDOK);
    // The link has ended, as it has before the owner offers a Retry.
    m_owner.Disconnect();
    m_hub.ClearCalls();
    m_owner.ClearCalls();
    // The progress opens inside Connect even without the dialog, so its answer is needed here too.
    AnswerProgress(m_dialog, IDOK);
    EXPECT_TRUE(m_dialog.Connect(m_dialog.StoredAddress()));
    // Connect must work without creating the dialog's window, not just without showing it.
    EXPECT_FALSE(m_dialog.HasWindow());
    EXPECT_EQ(HubConnects(), std::vector<std::string>{"Connect(10.0.0.5:80,1)"});
    // The writes the ended link took along are told before the new link starts without them.
    ASSERT_GE(m_owner.Calls().size(), 2u);
    EXPECT_EQ(m_owner.Calls()[0], "TellUnansweredWrites()");
    EXPECT_EQ(m_owner.Calls()[1], "NotifyState(0,2)");
    EXPECT_EQ(ReadBytes(UserFile("log.vrk")), "OK\r\r\n10.0.0.5");
}

// A Retry answered in a box told of a former link while the user has connected again: the link
// that is up ends through the owner, as a Disconnect ends it, before the hub connects anew.
TEST_F(SoftSetConnectTest, AConnectWhileALinkIsUpEndsThatLinkFirst) {
    AddStationPort();
    EXPECT_EQ(Run([&] {
                  AnswerProgress(m_dialog, IDOK);
                  UserClick(m_dialog.ConnectButton());
              }),
              IDOK);
    // Without a link up the rest would pass through the ordinary path and prove nothing, hence the
    // hard stop.
    ASSERT_TRUE(m_dialog.IsConnectedState());
    m_hub.ClearCalls();
    m_owner.ClearCalls();
    AnswerProgress(m_dialog, IDOK);
    EXPECT_TRUE(m_dialog.Connect(m_dialog.StoredAddress()));
    ASSERT_GE(m_owner.Calls().size(), 2u);
    EXPECT_EQ(m_owner.Calls()[0], "Disconnect()");
    EXPECT_EQ(m_owner.Calls()[1], "NotifyState(0,1)");
    // The hub's own log has to show the same order as the owner's: the old link ended, then the
    // new connection opened.
    const std::vector<std::string> hubCalls = m_hub.Calls();
    ASSERT_GE(hubCalls.size(), 2u);
    EXPECT_EQ(hubCalls[0], "Disconnect()");
    EXPECT_EQ(hubCalls[1], "Connect(/dev/ttyACM0,0)");
    EXPECT_TRUE(m_dialog.IsConnectedState());
}

TEST_F(SoftSetConnectTest, TheWebPortCanBePointedElsewhere) {
    WriteUserFile("log.vrk", "OK\r\r\n127.0.0.1");
    // Replaces the usual port 80 in what the hub is given.
    m_dialog.SetWebPort(18080);
    EXPECT_EQ(Run([&] {
                  AnswerProgress(m_dialog, IDOK);
                  UserClick(m_dialog.ConnectButton());
              }),
              IDOK);
    EXPECT_EQ(HubConnects(), std::vector<std::string>{"Connect(127.0.0.1:18080,1)"});
    // The port number is not written to the file, so it has to be set again for another dialog
    // object.
    EXPECT_EQ(ReadBytes(UserFile("log.vrk")), "OK\r\r\n127.0.0.1");
}

}  // namespace
