#include "RefusedWritesSteps.h"
#include "BothRoadsStationTest.h"

namespace {

const QString kSettingsMaybeNotMade = QStringLiteral(
    "The change to the settings of unit NO.\u206001 may not have been made: the KS did not confirm it before the link ended. "
    "Check it once connected.");
const QString kForcedIoMaybeNotMade = QStringLiteral(
    "The change to the forced I/O of unit NO.\u206001 may not have been made: the KS did not confirm it before the link "
    "ended. Check it once connected.");
const QString kForcedIoNotSentNoLink =
    QStringLiteral("The change to the forced I/O of unit NO.\u206001 was not sent: there is no link to the KS.");
const QString kForcedIoNotSentLinkEnded =
    QStringLiteral("The change to the forced I/O of unit NO.\u206001 was not sent: the link ended before it could go out.");
const QString kSettingsNotSentLinkEnded =
    QStringLiteral("The change to the settings of unit NO.\u206001 was not sent: the link ended before it could go out.");
const QString kClockMaybeNotMade = QStringLiteral(
    "The change to the KS clock may not have been made: the KS did not confirm it before the link ended. Check it "
    "once connected.");

// The road is the test's parameter.
class RefusedWrites : public RefusedWritesSteps, public testing::WithParamInterface<bool> {
protected:
    bool OverWeb() const override { return GetParam(); }
};

// While the user leaves the refusal's box open, the link goes on as before: the station is asked
// what it is asked every cycle, its answers are analysed (an error it raises meanwhile reaches the
// status area), and nothing piles up in the transports' lists.
TEST_P(RefusedWrites, TheLinkGoesOnWhileTheRefusalsBoxIsOpen) {
    StartStations("forcing16.json");
    WatchLists();
    CShellRun& run = *m_run;
    // Two cyclic passes' worth of requests, whatever the road.
    constexpr size_t kRequestsWhileOpen = 30;
    // Well above what one cyclic pass queues, far below what piles up without analysis.
    constexpr size_t kListedBound = 40;
    QString heldText;
    bool answered = false;
    size_t mostListed = 0;
    run.Boxes().Answer(IDYES).Then([&](QMessageBox& box) {
        heldText = box.text();
        const size_t seenAtOpening = RequestsSeen();
        const auto station = [this](const std::function<void(ksvsim::StationModel&)>& change) {
            if (OverWeb())
                m_web->UpdateModel(change);
            else
                m_serial->UpdateModel(change);
        };
        station([](ksvsim::StationModel& model) {
            model.SetDiagnosis(1);
            model.Units()[kUnit].diagnosis = 0x0001;
        });
        EXPECT_TRUE(WaitUntil([&] {
            mostListed = std::max(mostListed, m_comm->ListedCount());
            return RequestsSeen() >= seenAtOpening + kRequestsWhileOpen &&
                   StatusLine() == QStringLiteral("In error");
        })) << "requests seen " << RequestsSeen() - seenAtOpening << ", status \"" << StatusLine().toStdString()
            << "\"";
        EXPECT_TRUE(box.isVisible());
        EXPECT_TRUE(LinkUp());
        CMsgBoxAnswerer::Click(box, IDOK);
        answered = true;
    });
    ConnectRefusingAndApplyAForcedOutput()
        .When(
            "the refusal's box answered", [&] { return answered; },
            [&] {
                EXPECT_TRUE(LinkUp());
                EndTheRun();
            });

    run.Run();

    EXPECT_TRUE(run.Script().Done()) << "waiting for: " << run.Script().Waiting();
    EXPECT_EQ(heldText, QStringLiteral("The KS refused the forced I/O of unit NO.\u206001."));
    EXPECT_LE(mostListed, kListedBound);
}

TEST_P(RefusedWrites, ARefusedForcedIoWriteIsNamedInOneBoxAndTheEditStaysForAnotherTry) {
    StartStations("forcing16.json");
    CShellRun& run = *m_run;
    const auto apply = [&](bool refusalExpected) {
        run.Boxes().Answer(IDYES);
        if (refusalExpected) run.Boxes().Answer(IDOK);
        ClickForceApply();
    };
    const auto editForced = [&] {
        const std::optional<ForceCellArea> cell = DrawnForceCell(*ForcePage()->EditList(), 2);
        return cell && cell->forced == 1;
    };
    size_t writesBefore = 0;
    ConnectRefusingAndOpen(kForcedOutputWrite, kSubPageForcedIo)
        .When(
            "forced I/O page drawn", [this] { return ForcePageDrawn(); },
            [&] {
                ForceThirdOutput();
                ASSERT_TRUE(editForced());
                writesBefore = WritesSeen(kForcedOutputWrite);
                apply(true);
            })
        .When(
            "refused and named", [&] { return run.Boxes().Seen().size() == 2; },
            [&] {
                // The box opened over the window of the edit, which is in front again after it.
                EXPECT_EQ(run.Boxes().Seen()[1].owner, Sub().Window());
                EXPECT_TRUE(WaitUntilActive(Sub().Window()));
                EXPECT_EQ(WritesSeen(kForcedOutputWrite), writesBefore + 1)
                    << "a refused write is not sent again";
                EXPECT_TRUE(LinkUp());
                EXPECT_TRUE(editForced());
                EXPECT_EQ(Station().Units()[kUnit].outputForce.masks, (ksvsim::Bytes{0x00, 0x00}));
                TakeWritesAgain();
                apply(false);
            })
        .When(
            "forced at the station on the second try",
            [&] {
                return Station().Units()[kUnit].outputForce.masks == ksvsim::Bytes{0x04, 0x00};
            },
            [&] {
                EXPECT_TRUE(LinkUp());
                EndTheRun();
            });

    run.Run();

    EXPECT_TRUE(run.Script().Done()) << "waiting for: " << run.Script().Waiting();
    ASSERT_GE(run.Boxes().Seen().size(), 2u);
    EXPECT_EQ(run.Boxes().Seen()[1].text, QStringLiteral("The KS refused the forced I/O of unit NO.\u206001."));
    EXPECT_EQ(run.Boxes().Seen().size(), 3u) << "the confirmations and the one refusal, nothing more";
}

// The station fails every forced I/O write (HTTP 500 over the web, RES:NG over USB): the second
// Apply of the same edit is told as the first was, not taken for a write that went through.
TEST_P(RefusedWrites, EveryForcedIoWriteTheStationFailsIsToldEachTime) {
    StartStations("forcing16.json");
    CShellRun& run = *m_run;
    const auto apply = [&] {
        run.Boxes().Answer(IDYES).Answer(IDOK);
        ClickForceApply();
    };
    size_t writesBefore = 0;
    ConnectRefusingAndOpen(kForcedOutputWrite, kSubPageForcedIo, 500)
        .When(
            "forced I/O page drawn", [this] { return ForcePageDrawn(); },
            [&] {
                ForceThirdOutput();
                writesBefore = WritesSeen(kForcedOutputWrite);
                apply();
            })
        .When(
            "first write failed and told", [&] { return run.Boxes().Seen().size() == 2; }, [&] { apply(); })
        .When(
            "second write failed and told", [&] { return run.Boxes().Seen().size() == 4; },
            [&] {
                EXPECT_TRUE(LinkUp());
                EXPECT_EQ(WritesSeen(kForcedOutputWrite), writesBefore + 2);
                EndTheRun();
            });

    run.Run();

    EXPECT_TRUE(run.Script().Done()) << "waiting for: " << run.Script().Waiting();
    ASSERT_EQ(run.Boxes().Seen().size(), 4u);
    const QString told = OverWeb() ? QStringLiteral("The KS had an error writing the forced I/O of unit NO.\u206001.")
                                   : QStringLiteral("The KS refused the forced I/O of unit NO.\u206001.");
    EXPECT_EQ(run.Boxes().Seen()[1].text, told);
    EXPECT_EQ(run.Boxes().Seen()[3].text, told);
    EXPECT_EQ(Station().Units()[kUnit].outputForce.masks, (ksvsim::Bytes{0x00, 0x00}));
}

// Four units hold outputs forced; "All unit cancel" releases them all, and the station refuses all
// releases but the last it is sent. Their refusals come one by one: one box, once every release is
// answered, names each unit refused, and no other box comes while the link goes on.
TEST_P(RefusedWrites, TheRefusedReleasesOfAllUnitCancelAreNamedInOneBox) {
    constexpr int kForcedUnits = 4;
    // Two cyclic passes' worth of requests, whatever the road.
    constexpr size_t kRequestsAfterwards = 30;
    StartStations("forcing-several.json");
    ChangeStation([](ksvsim::StationModel& station) {
        for (size_t unit = 1; unit <= kForcedUnits; ++unit)
            ASSERT_TRUE(station.SetForce(unit, false, {0x04, 0x00}, {0x04, 0x00}));
    });
    CShellRun& run = *m_run;
    size_t writesBefore = 0;
    size_t requestsAtTheBox = 0;
    ConnectAndOpen(kSubPageForcedIo, kUnit,
                   [this] { RefuseWrites(kForcedOutputWrite, 400, kForcedUnits - 1); })
        .When(
            "forced I/O page drawn", [this] { return ForcePageDrawn(); },
            [&] {
                writesBefore = WritesSeen(kForcedOutputWrite);
                run.Boxes().Answer(IDYES).Answer(IDOK);
                ClickAllUnitCancel();
            })
        .When(
            "every unit released and the refusals told",
            [&] {
                return WritesSeen(kForcedOutputWrite) == writesBefore + kForcedUnits && run.Boxes().Pending() == 0;
            },
            [&] { requestsAtTheBox = RequestsSeen(); })
        .When(
            "the link went on", [&] { return RequestsSeen() >= requestsAtTheBox + kRequestsAfterwards; },
            [&] {
                EXPECT_TRUE(LinkUp());
                EndTheRun();
            });

    run.Run();

    EXPECT_TRUE(run.Script().Done()) << "waiting for: " << run.Script().Waiting();
    QStringList refused;
    for (size_t unit = 1; unit <= kForcedUnits; ++unit)
        if (Station().Units()[unit].outputForce.masks != ksvsim::Bytes{0x00, 0x00})
            refused.append(QString::asprintf("NO.\u2060%02zu", unit));
    ASSERT_EQ(refused.size(), kForcedUnits - 1);
    ASSERT_EQ(run.Boxes().Seen().size(), 2u) << "the confirmation and one box of the refusals";
    EXPECT_EQ(run.Boxes().Seen()[1].text,
              QStringLiteral("The KS refused the forced I/O of units %1.").arg(refused.join(QStringLiteral(", "))));
}

TEST_P(RefusedWrites, RefusedSettingsAreNamedInOneBoxAndTheEditStaysForAnotherTry) {
    StartStations("analog-io.json");
    CShellRun& run = *m_run;
    const auto applyButton = [this] { return SettingsApplyButton(); };
    const auto editShown = [this] { return SettingsCell(m_row, 1) == m_chosen; };
    EditTheDataFormat(ConnectRefusingAndOpen(kSettingsWrite, kSubPageChannelSettings),
                      [&] {
                          ASSERT_TRUE(applyButton()->isEnabled());
                          ClickSettingsApply();
                      })
        .When(
            "refused and named", [&] { return run.Boxes().Seen().size() == 1; },
            [&] {
                EXPECT_EQ(run.Boxes().Seen()[0].owner, Sub().Window());
                EXPECT_TRUE(WaitUntilActive(Sub().Window()));
                EXPECT_TRUE(LinkUp());
                EXPECT_TRUE(editShown());
                EXPECT_TRUE(applyButton()->isEnabled());
                TakeWritesAgain();
                m_settingsBefore = Station().Units()[kUnit].settings;
                QTest::mouseClick(applyButton(), Qt::LeftButton);
            })
        .When(
            "written on the second try",
            [&] { return Station().Units()[kUnit].settings != m_settingsBefore; },
            [&] {
                EXPECT_TRUE(LinkUp());
                EndTheRun();
            });
    run.Boxes().Answer(IDOK);

    run.Run();

    EXPECT_TRUE(run.Script().Done()) << "waiting for: " << run.Script().Waiting();
    ASSERT_EQ(run.Boxes().Seen().size(), 1u);
    EXPECT_EQ(run.Boxes().Seen()[0].text, QStringLiteral("The KS refused the settings of unit NO.\u206001."));
}

// The station falls silent as a settings edit is applied: the link ends on its time-outs, and the
// one box that tells it says that the change may not have been made. Retry connects anew, and
// the new link never sends the write the former one left unanswered.
TEST_P(RefusedWrites, ASettingsWriteTheSilentStationLeftUnansweredIsToldWithTheLinksEnd) {
    StartStations("analog-io.json");
    CShellRun& run = *m_run;
    // More than a whole start-up and a cyclic pass.
    constexpr size_t kRequestsAfterRetry = 40;
    size_t writesAtRetry = 0;
    size_t requestsAtRetry = 0;
    run.Boxes().Then([&](QMessageBox& box) {
        EXPECT_EQ(run.Main().ConnState(), 0);
        EXPECT_EQ(Switches().Apply("silent off"), "ok");
        writesAtRetry = WritesSeen(kSettingsWrite);
        requestsAtRetry = RequestsSeen();
        CMsgBoxAnswerer::Click(box, IDRETRY);
    });
    // Only the write's replies are held: the reads ahead of it are answered, so the write leaves.
    EditTheDataFormat(ConnectAndOpen(kSubPageChannelSettings),
                      [&] {
                          ASSERT_EQ(Switches().Apply("fail 3110 silent"), "ok");
                          ClickSettingsApply();
                      })
        .When(
            "connected again after Retry",
            [&] {
                return run.Boxes().Seen().size() == 1 && LinkUp() && run.StartedUp() &&
                       RequestsSeen() >= requestsAtRetry + kRequestsAfterRetry;
            },
            [&] {
                EXPECT_EQ(WritesSeen(kSettingsWrite), writesAtRetry) << "a write of the former link sent";
                run.Main().EndDialog(IDCANCEL);
            });

    RunUntilTheLinksEndIsTold(1, {kNoResponse, kSettingsMaybeNotMade});
    if (HasFatalFailure()) return;
    EXPECT_EQ(run.Boxes().Seen()[0].buttons, (std::vector<int>{IDCANCEL, IDRETRY}));
}

// The station falls silent while a periodic read is on the line. A settings write applied then waits
// behind it, and behind the read's resends, until the link gives up: it never left, and the box of
// the link's end tells it as not sent, not as maybe made.
TEST_P(RefusedWrites, ASettingsWriteQueuedBehindUnansweredReadsWhenTheLinkGivesUpIsToldAsNotSent) {
    StartStations("analog-io.json");
    CShellRun& run = *m_run;
    size_t requestsAtSilence = 0;
    size_t writesBefore = 0;
    run.Boxes().Answer(IDCANCEL);
    EndOnceTheLinksEndIsTold(EditTheDataFormat(ConnectAndOpen(kSubPageChannelSettings),
                                               [&] {
                                                   requestsAtSilence = RequestsSeen();
                                                   ASSERT_EQ(Switches().Apply("silent on"), "ok");
                                               })
                                 .When(
                                     "a read waits unanswered on the line",
                                     [&] { return RequestsSeen() > requestsAtSilence; },
                                     [&] {
                                         writesBefore = WritesSeen(kSettingsWrite);
                                         ClickSettingsApply();
                                     }),
                             1);

    RunUntilTheLinksEndIsTold(1, {kNoResponse, kSettingsNotSentLinkEnded});
    EXPECT_EQ(WritesSeen(kSettingsWrite), writesBefore);
}

// A settings write the station answered, then the open page's periodic reads of the settings (a
// read reserved while a copy of it waits is never sent): a link's end long after names no write.
TEST_P(RefusedWrites, AWriteTheStationAnsweredIsNotNamedAtALaterLinksEnd) {
    StartStations("analog-io.json");
    CShellRun& run = *m_run;
    // Periodic reads of the open page after the write was read back.
    constexpr size_t kLaterReads = 3;
    size_t readsAtAnswer = 0;
    run.Boxes().Answer(IDCANCEL);
    EndOnceTheLinksEndIsTold(EditTheDataFormat(ConnectAndOpen(kSubPageChannelSettings), [this] { ClickSettingsApply(); })
                                 .When(
                                     "written and read back", [&] { return SettingsCell(m_row, 2) == m_chosen; },
                                     [&] { readsAtAnswer = SettingsReadsSeen(); })
                                 .When(
                                     "read again periodically",
                                     [&] { return SettingsReadsSeen() >= readsAtAnswer + kLaterReads; },
                                     [&] { ASSERT_EQ(Switches().Apply("silent on"), "ok"); }),
                             1);

    RunUntilTheLinksEndIsTold(1, {kNoResponse});
}

// The station falls silent as a forced output is applied, and the user confirms the write only as
// the link has given up: the write is never sent, and the one box of the link's end tells it after
// the time-out; the page shows the station's value again, not the edit.
TEST_P(RefusedWrites, AForcedIoWriteConfirmedAsTheLinkGivesUpIsToldAfterTheTimeOutAndThePageShowsTheStationsValue) {
    StartStations("forcing16.json");
    CShellRun& run = *m_run;
    size_t writesBefore = 0;
    std::optional<ForceCellArea> shownAtTheBox;
    run.Boxes()
        .Then([&](QMessageBox& box) {
            EXPECT_TRUE(WaitUntil([&] { return run.Main().ConnState() == 0; }));
            CMsgBoxAnswerer::Click(box, IDYES);
        })
        .Then([&](QMessageBox& box) {
            shownAtTheBox = DrawnForceCell(*ForcePage()->EditList(), 2);
            CMsgBoxAnswerer::Click(box, IDCANCEL);
        });
    EndOnceTheLinksEndIsTold(ConnectAndOpen(kSubPageForcedIo)
                                 .When("forced I/O page drawn", [this] { return ForcePageDrawn(); },
                                       [&] {
                                           ForceThirdOutput();
                                           writesBefore = WritesSeen(kForcedOutputWrite);
                                           ASSERT_EQ(Switches().Apply("silent on"), "ok");
                                           ClickForceApply();
                                       }),
                             2);

    RunUntilTheLinksEndIsTold(2, {kNoResponse, kForcedIoNotSentNoLink});
    ASSERT_TRUE(shownAtTheBox.has_value());
    EXPECT_EQ(shownAtTheBox->forced, 0) << "the edit is shown, not the station's value";
    EXPECT_EQ(WritesSeen(kForcedOutputWrite), writesBefore);
}

// Over USB the station leaves a forced-I/O write unanswered, and a second one waits behind its
// resends; the link gives up while the confirmation of a third Apply is open, and the user confirms
// it then, before the box of the link's end has opened. That box is the only one: the time-out
// first, then the write that may not have been made, the one the link ended before it could send,
// and the one made once there was no link.
TEST_P(RefusedWrites, AnApplyBetweenAGiveUpAndItsBoxIsToldInThatBoxAfterTheTimeOut) {
    if (OverWeb()) GTEST_SKIP() << "a give-up after the resends of one line at a time is the USB road's";
    StartStations("forcing16.json");
    CShellRun& run = *m_run;
    size_t writesBefore = 0;
    run.Boxes()
        .Answer(IDYES)
        .Answer(IDYES)
        .Then([&](QMessageBox& box) {
            EXPECT_TRUE(WaitUntil([&] { return run.Main().ConnState() == 0; }));
            CMsgBoxAnswerer::Click(box, IDYES);
        })
        .Answer(IDCANCEL);
    EndOnceTheLinksEndIsTold(
        ConnectAndOpen(kSubPageForcedIo)
            .When("forced I/O page drawn", [this] { return ForcePageDrawn(); },
                  [&] {
                      m_serial->AddFault(ksvsim::FaultRule::Make(ksvsim::FaultKind::Silence, kForcedOutputWrite, -1));
                      ForceThirdOutput();
                      writesBefore = WritesSeen(kForcedOutputWrite);
                      ClickForceApply();
                  })
            .When("the write reached the silent station", [&] { return WritesSeen(kForcedOutputWrite) > writesBefore; },
                  [this] {
                      for (const int point : {3, 4}) {
                          ASSERT_TRUE(ClickForceCell(*ForcePage()->EditList(), point));
                          ASSERT_TRUE(ClickForceCell(*ForcePage()->EditList(), point));
                          ClickForceApply();
                      }
                  }),
        4);

    RunUntilTheLinksEndIsTold(4, {kNoResponse, kForcedIoMaybeNotMade, kForcedIoNotSentLinkEnded, kForcedIoNotSentNoLink});
    EXPECT_EQ(WritesSeen(kForcedOutputWrite), writesBefore + 3) << "the first write and its two resends, nothing more";
}

// The user disconnects while a settings write waits for its answer: no Retry is offered, so one
// box of its own tells that the change may not have been made, and the page shows no edit as
// still waiting to be written: its set value is again what the station last reported. The station
// leaves only the write unanswered: holding every reply would catch a poll on the line ahead of the
// write, which over USB then never leaves before the link gives up.
TEST_P(RefusedWrites, ADisconnectWhileASettingsWriteWaitsForItsAnswerTellsItAndLeavesNothingWaiting) {
    StartStations("analog-io.json");
    CShellRun& run = *m_run;
    size_t writesBefore = 0;
    run.Boxes().Answer(IDOK);
    EditTheDataFormat(ConnectAndOpen(kSubPageChannelSettings),
                      [&] {
                          writesBefore = WritesSeen(kSettingsWrite);
                          ASSERT_EQ(Switches().Apply("fail 3110 silent"), "ok");
                          ClickSettingsApply();
                      })
        .When(
            "the write reached the holding station", [&] { return WritesSeen(kSettingsWrite) > writesBefore; },
            [&run] { UserClick(run.Main().GetDlgItem(CUIModShowDlg::kConnectButtonId)); })
        .When(
            "the connection dialog while connected",
            [&run] { return run.AtConnectionDialog() && run.Main().SoftSet().IsConnectedState(); },
            [&run] { UserClick(run.Main().SoftSet().DisconnectButton()); })
        .When(
            "the box was answered", [&run] { return run.Boxes().Seen().size() == 1 && run.Boxes().Pending() == 0; },
            [&] {
                EXPECT_EQ(run.Main().ConnState(), 0);
                run.Main().SoftSet().Window()->close();
            })
        .When(
            "the page shows the station's last value", [&] { return SettingsCell(m_row, 1) == m_current; },
            [&] {
                CSetList& list = *SettingsPage()->List();
                for (int shown = 0; shown < list.GetItemCount(); ++shown)
                    EXPECT_TRUE(list.IsCellUnchanged(shown, list.ColumnCount() - 1)) << "row " << shown;
                EXPECT_EQ(Switches().Apply("clear"), "ok");
            })
        .When(
            "back at the main window", [&run] { return !run.Main().SoftSet().HasWindow(); },
            [&run] { run.Main().EndDialog(IDCANCEL); });

    run.Run();

    EXPECT_TRUE(run.Script().Done()) << "waiting for: " << run.Script().Waiting();
    ASSERT_EQ(run.Boxes().Seen().size(), 1u);
    EXPECT_EQ(run.Boxes().Seen()[0].text, kSettingsMaybeNotMade);
    EXPECT_EQ(run.Boxes().Seen()[0].buttons, (std::vector<int>{IDOK}));
}

// The station fails just as the user chooses Disconnect: the failure is met before the click and
// reaches the main window after it. The link the user ended is not told as lost. Over USB the
// station goes; over the web it holds a reply until the exchange gives up.
TEST_P(RefusedWrites, ADisconnectAsTheStationFailsIsNotToldAsALostLink) {
    StartStations("analog-io.json");
    CShellRun& run = *m_run;
    bool waitingRan = false;
    run.Script()
        .When("connection dialog", [&run] { return run.AtConnectionDialog(); }, [this] { Connect(); })
        .When("started up", [&run] { return run.StartedUp() && run.Main().BoundCount() == 2; },
              [&run] { UserClick(run.Main().GetDlgItem(CUIModShowDlg::kConnectButtonId)); })
        .When(
            "the connection dialog while connected",
            [&run] { return run.AtConnectionDialog() && run.Main().SoftSet().IsConnectedState(); },
            [this] {
                if (OverWeb()) {
                    ASSERT_EQ(Switches().Apply("hold on"), "ok");
                }
            })
        .When(
            "a request the station will not answer",
            [this] { return !OverWeb() || m_web->WaitForHeld(1, std::chrono::milliseconds(0)); },
            [&] {
                if (!OverWeb()) m_serial->Stop();
                // No event runs meanwhile: the failure's report waits behind the click.
                ASSERT_TRUE(SpinUntil([] { return LogManager::GetInstance().m_sendFailed.load() != 0; }));
                UserClick(run.Main().SoftSet().DisconnectButton());
                run.Main().SoftSet().Window()->close();
            })
        .When(
            "back at the main window, the failure's report taken",
            [&run] {
                return !run.Main().SoftSet().HasWindow() && QApplication::activeModalWidget() == nullptr &&
                       LogManager::GetInstance().m_sendFailed.load() == 0;
            },
            [&] { CDeferredCalls::Post(run.Main().Window(), [&] { waitingRan = true; }); })
        .When("every box waiting had its turn", [&] { return waitingRan; },
              [&run] {
                  EXPECT_EQ(run.Main().ConnState(), 0);
                  run.Main().EndDialog(IDCANCEL);
              });

    run.Run();

    EXPECT_TRUE(run.Script().Done()) << "waiting for: " << run.Script().Waiting();
    for (const SeenMsgBox& seen : run.Boxes().Seen()) ADD_FAILURE() << "box told: " << seen.text.toStdString();
}

// The refusal's box is still open when the station's units change and the link ends with them:
// it stays in front, one click on its OK closes it, and the box that tells the change comes next.
TEST_P(RefusedWrites, ABoxOpenAsTheUnitsChangeGoesWithOneClick) {
    StartStations("forcing16.json");
    CShellRun& run = *m_run;
    QPointer<QMessageBox> refusal;
    run.Boxes()
        .Answer(IDYES)
        .Then([&](QMessageBox& box) {
            refusal = &box;
            ASSERT_EQ(Switches().Apply("units add 0"), "ok");
            // The checksum pass reads the unit order again.
            run.Main().Timers().Fire(CUIModShowDlg::kGroup1Timer);
            ASSERT_TRUE(WaitUntil([&] { return run.Main().ConnState() == 0; }));
            ASSERT_TRUE(refusal->isVisible());
            // The main window comes to the front with the change: the box stays above it, where
            // the click reaches it, though the sub-window it opened over is gone.
            EXPECT_TRUE(run.Main().Window()->isVisible());
            EXPECT_FALSE(Sub().Window()->isVisible());
            EXPECT_TRUE(IsAboveAShownWindow(*refusal)) << "the box is left under the main window";
            UserClick(refusal->button(QMessageBox::Ok));
        })
        .Answer(IDCANCEL);
    ConnectRefusingAndApplyAForcedOutput()
        .When(
            "the change told and answered",
            [&] { return run.Boxes().Seen().size() == 3 && QApplication::activeModalWidget() == nullptr; },
            [&] { run.Main().EndDialog(IDCANCEL); });
    run.SetDeadline(60000);

    run.Run();

    EXPECT_TRUE(run.Script().Done()) << "waiting for: " << run.Script().Waiting();
    ASSERT_GE(run.Boxes().Seen().size(), 3u);
    EXPECT_EQ(run.Boxes().Seen()[1].text, QStringLiteral("The KS refused the forced I/O of unit NO.\u206001."));
    EXPECT_EQ(run.Boxes().Seen()[2].text.split(QLatin1Char('\n')).front(),
              QStringLiteral("The units of the KS have changed. Reconnect to read them again."));
    EXPECT_EQ(run.Boxes().Seen().size(), 3u);
}

// The station demands a login for a settings write (HTTP 401) and the user cancels the login: the
// link ends, the write is told as maybe not made, and the page shows what the station holds.
TEST_P(RefusedWrites, ALoginCancelledOverAWritesRefusalTellsItAndThePageShowsTheStationsValue) {
    if (!OverWeb()) GTEST_SKIP() << "only the web road asks for a login";
    StartStations("analog-io.json");
    CShellRun& run = *m_run;
    size_t requestsAtHold = 0;
    run.Boxes().Answer(IDOK);
    EditTheDataFormat(ConnectAndOpen(kSubPageChannelSettings),
                      [&] {
                          m_settingsBefore = Station().Units()[kUnit].settings;
                          requestsAtHold = RequestsSeen();
                          ASSERT_EQ(Switches().Apply("hold on"), "ok");
                      })
        .When(
            "a request waits for its held reply", [&] { return RequestsSeen() > requestsAtHold; },
            [&] {
                // The write leaves next, and meets the login the station now demands.
                m_web->SetLogin(ksvsim::WebAuthMode::Digest, "admin", "right");
                ClickSettingsApply();
                ASSERT_EQ(Switches().Apply("hold off"), "ok");
            })
        .When(
            "the login asked", [&run] { return CShellRun::Shown(run.Main().LoginDialog()); },
            [&run] { UserClick(run.Main().LoginDialog().GetDlgItem(PassAndIdDlg::kCancelId)); })
        .When(
            "told, and the page shows the station's value",
            [&] { return run.Boxes().Seen().size() == 1 && run.Boxes().Pending() == 0 && SettingsCell(m_row, 1) == m_current; },
            [&] {
                EXPECT_EQ(run.Main().ConnState(), 0);
                EXPECT_EQ(WritesSeen(kSettingsWrite), 1u);
                for (const auto& exchange : m_web->Exchanges()) {
                    if (exchange.method == "POST") {
                        EXPECT_EQ(exchange.status, 401) << exchange.path;
                    }
                }
                EXPECT_EQ(Station().Units()[kUnit].settings, m_settingsBefore);
                EndTheRun();
            });

    run.Run();

    EXPECT_TRUE(run.Script().Done()) << "waiting for: " << run.Script().Waiting() << "; set value shown \""
                                     << SettingsCell(m_row, 1).toStdString() << "\", station's \"" << m_current.toStdString()
                                     << "\"";
    ASSERT_EQ(run.Boxes().Seen().size(), 1u);
    EXPECT_EQ(run.Boxes().Seen()[0].text, kSettingsMaybeNotMade);
}

// Two Applies of one unit's settings while the station holds its reply to another request, so
// the first write has not left when the second is made: both leave in the order made, the station
// ends with the one applied last, and the page reads that back as the current value.
TEST_P(RefusedWrites, TwoAppliesBeforeTheFirstWriteLeftLeaveTheStationWithTheLastAndThePageShowsIt) {
    StartStations("analog-io.json");
    CShellRun& run = *m_run;
    int row = -1;
    QString first;
    QString last;
    ksvsim::Bytes firstEdit;
    ksvsim::Bytes lastEdit;
    size_t writesBefore = 0;
    size_t requestsAtHold = 0;
    size_t requestsAfterWrites = 0;
    const auto apply = [&](QString& chosen, ksvsim::Bytes& edit, int choice) {
        ChooseOtherDataFormat(row, chosen, choice);
        if (HasFatalFailure()) return;
        edit = HeldSettings(false);
        ASSERT_TRUE(SettingsApplyButton()->isEnabled());
        ClickSettingsApply();
    };
    ConnectAndOpen(kSubPageChannelSettings)
        .When(
            "channel settings shown", [this] { return SettingsPageShown(); },
            [&] {
                requestsAtHold = RequestsSeen();
                ASSERT_EQ(Switches().Apply("hold on"), "ok");
            })
        .When(
            "a request waits for its held reply", [&] { return RequestsSeen() > requestsAtHold; },
            [&] {
                writesBefore = WritesSeen(kSettingsWrite);
                apply(first, firstEdit, kDataFormatChoice);
                if (HasFatalFailure()) return;
                apply(last, lastEdit, kDataFormatChoice - 1);
                if (HasFatalFailure()) return;
                ASSERT_NE(first, last);
                ASSERT_NE(firstEdit, lastEdit);
                ASSERT_EQ(WritesSeen(kSettingsWrite), writesBefore) << "the first write left before the second Apply";
                ASSERT_EQ(Switches().Apply("hold off"), "ok");
            })
        .When(
            "both writes reached the station", [&] { return WritesSeen(kSettingsWrite) == writesBefore + 2; },
            [&] { requestsAfterWrites = RequestsSeen(); })
        .When(
            "the page read the station again",
            [&] {
                return RequestsSeen() > requestsAfterWrites + 4 && SettingsCell(row, 1) == last && SettingsCell(row, 2) == last &&
                       HeldSettings(true) == lastEdit;
            },
            [&] {
                EXPECT_EQ(Station().Units()[kUnit].settings, lastEdit);
                EXPECT_EQ(Switches().Apply("clear"), "ok");
                EndTheRun();
            });

    run.Run();

    EXPECT_TRUE(run.Script().Done()) << "waiting for: " << run.Script().Waiting() << "; the station holds "
                                     << (Station().Units()[kUnit].settings == firstEdit ? "the first Apply"
                                         : Station().Units()[kUnit].settings == lastEdit ? "the last Apply"
                                                                                         : "neither Apply")
                                     << ", the page shows \"" << SettingsCell(row, 2).toStdString() << "\" as current value";
    EXPECT_EQ(Station().Units()[kUnit].settings, lastEdit);
    EXPECT_TRUE(run.Boxes().Seen().empty());
}

// An IO-Link master whose sides are 256 bytes: the write of its forced outputs' values and masks
// takes several lines over USB, and the page asks for their read-back as the user applies. The
// lines leave back to back, the read-back after the last of them, so it reads what they wrote.
TEST_P(RefusedWrites, AForcedIoWriteOfSeveralLinesLeavesWholeAndItsReadBackAfterItsLastLine) {
    StartStations("iolink-big-sides.json");
    CShellRun& run = *m_run;
    const auto readBackAfterTheWrite = [&] {
        const std::string seen = ForcedOutputRequestsSince(m_requestsAtApply);
        const size_t last = seen.rfind('W');
        return last != std::string::npos && seen.find('R', last) != std::string::npos;
    };
    run.Boxes().Answer(IDYES);
    ConnectAndApplyAForcedOutput(kSubPageIolinkForcedIo)
        .When("the write read back", readBackAfterTheWrite, [this] { EndTheRun(); });

    run.Run();

    EXPECT_TRUE(run.Script().Done()) << "waiting for: " << run.Script().Waiting();
    const std::string seen = ForcedOutputRequestsSince(m_requestsAtApply);
    const size_t first = seen.find('W');
    const size_t last = seen.rfind('W');
    ASSERT_NE(first, std::string::npos) << seen;
    EXPECT_EQ(seen.substr(first, last - first + 1), std::string(last - first + 1, 'W')) << seen;
    if (!OverWeb()) {
        EXPECT_GT(last, first) << "the write took one line: " << seen;
    }
    const ksvsim::Bytes masks = Station().Units()[kUnit].outputForce.masks;
    EXPECT_EQ(masks.size(), 256u);
    EXPECT_EQ(std::count(masks.begin(), masks.end(), 0), 255) << "one byte forced, whole";
    EXPECT_EQ(run.Boxes().Seen().size(), 1u);
}

// The station leaves a forced-I/O write of several lines unanswered as the user confirms it: its
// answer, due after the last line, never comes, and the box that tells the link's end names it.
TEST_P(RefusedWrites, AForcedIoWriteOfSeveralLinesCutByTheLinksEndIsTold) {
    StartStations("iolink-big-sides.json");
    CShellRun& run = *m_run;
    // The reads around it are answered, so its lines leave whatever else is queued.
    run.Boxes()
        .Then([&](QMessageBox& box) {
            ASSERT_EQ(Switches().Apply("fail 5122 silent"), "ok");
            CMsgBoxAnswerer::Click(box, IDYES);
        })
        .Answer(IDCANCEL);
    EndOnceTheLinksEndIsTold(ConnectAndApplyAForcedOutput(kSubPageIolinkForcedIo), 2);

    RunUntilTheLinksEndIsTold(2, {kNoResponse, kForcedIoMaybeNotMade});
    EXPECT_NE(ForcedOutputRequestsSince(m_requestsAtApply).find('W'), std::string::npos);
}

// The station leaves the clock write the user makes unanswered: the box that tells the link's end
// names it. Only the clock write's replies are held: a silent station would leave a poll on the
// line unanswered too, the write waiting behind it, and a write that never left is told as not
// sent.
TEST_P(RefusedWrites, AClockWriteTheSilentStationLeftUnansweredIsToldWithTheLinksEnd) {
    StartStations("forcing16.json");
    CShellRun& run = *m_run;
    run.Boxes().Answer(IDCANCEL);
    EndOnceTheLinksEndIsTold(ConnectAndOpenTheClock().When("the clock's dialog open", [this] { return ClockDialogShown(); },
                                                           [&] {
                                                               ASSERT_EQ(Switches().Apply("fail 0100 silent"), "ok");
                                                               SetTheClock();
                                                           }),
                             1);

    RunUntilTheLinksEndIsTold(1, {kNoResponse, kClockMaybeNotMade});
}

// The station refuses a forced-I/O write and leaves the clock write made with it unanswered: the
// refusal, held while the clock write waited for its answer, is told in the one box of the link's
// end, between the time-out and the clock write; no box of its own follows, over a new link after a
// Retry. Both writes are made while the station holds its replies, so that both wait before the
// refusal comes.
TEST_P(RefusedWrites, ARefusalHeldWhileAWriteWaitsIsToldInTheBoxOfTheLinksEnd) {
    if (OverWeb()) GTEST_SKIP() << "a give-up after the resends of one line at a time is the USB road's";
    StartStations("forcing16.json");
    CShellRun& run = *m_run;
    size_t requestsAtHold = 0;
    bool clockAsked = false;
    bool waitingRan = false;
    run.Boxes().Answer(IDYES).Answer(IDCANCEL);
    ConnectAndOpen(kSubPageForcedIo)
        .When("forced I/O page drawn", [this] { return ForcePageDrawn(); },
              [this] {
                  ForceThirdOutput();
                  OpenSubPage(kSubPageUnitSettings, kCoupler);
              })
        .When("unit settings shown", [this] { return UnitSettingsPage() != nullptr && CShellRun::Shown(*UnitSettingsPage()); },
              [this] { UserClick(UnitSettingsPage()->GetDlgItem(CSetUnitDlg::kClockButton)); })
        .When("the clock's dialog open", [this] { return ClockDialogShown(); },
              [&] {
                  requestsAtHold = RequestsSeen();
                  ASSERT_EQ(Switches().Apply("hold on"), "ok");
              })
        .When("a request waits for its held reply", [&] { return RequestsSeen() > requestsAtHold; },
              [this] { SetTheClock(); })
        // The clock write is asked once the dialog's run has returned, before a call posted now.
        .When("the clock's dialog closed", [this] { return !ClockDialogShown(); },
              [&] { CDeferredCalls::Post(run.Main().Window(), [&] { clockAsked = true; }); })
        .When("the clock write asked", [&] { return clockAsked; },
              [&] {
                  // The confirmation runs inside the click: the write is asked once it returns.
                  ClickForceApply();
                  ASSERT_EQ(run.Boxes().Seen().size(), 1u);
                  m_serial->AddFault(ksvsim::FaultRule::Make(ksvsim::FaultKind::ResNg, kForcedOutputWrite, -1));
                  m_serial->AddFault(ksvsim::FaultRule::Make(ksvsim::FaultKind::Silence, kClockWrite, -1));
                  m_serial->Faults().RemoveIf(
                      [](const ksvsim::FaultRule& rule) { return rule.kind == ksvsim::FaultKind::Late; });
                  m_serial->ReleaseHeldReplies();
              })
        .When("the link's end answered",
              [&run] { return run.Boxes().Pending() == 0 && QApplication::activeModalWidget() == nullptr; },
              [&] { CDeferredCalls::Post(run.Main().Window(), [&] { waitingRan = true; }); })
        .When("every box waiting had its turn", [&] { return waitingRan; },
              [&] {
                  EXPECT_EQ(Switches().Apply("clear"), "ok");
                  EndTheRun();
              });

    run.Run();

    EXPECT_TRUE(run.Script().Done()) << "waiting for: " << run.Script().Waiting();
    ASSERT_EQ(run.Boxes().Seen().size(), 2u) << "the confirmation and the link's end, nothing more";
    EXPECT_EQ(ToldLines(1),
              (QStringList{kNoResponse, QStringLiteral("The KS refused the forced I/O of unit NO.\u206001."), kClockMaybeNotMade}));
    EXPECT_EQ(WritesSeen(kForcedOutputWrite), 1u);
}

// The station answers a forced-I/O write twice: its first answer comes late, after the program has
// sent the write again, and the resend is answered at once. A second forced-I/O write of the same
// unit, made once the first was answered, waits for an answer that never comes while the late one
// arrives: the link's end names that second write, though an answer of the unit's forced I/O came
// while it waited.
TEST_P(RefusedWrites, AWriteAnsweredTwiceLeavesTheNextWriteOfItsUnitNamedAtTheLinksEnd) {
    if (OverWeb()) GTEST_SKIP() << "a write sent again after its time-out is the USB road's";
    // Longer than the program's wait for an answer (3 s), and late enough that the second write
    // waits on the line when it comes.
    constexpr int kLateAnswerMs = 8000;
    StartStations("forcing16.json");
    CShellRun& run = *m_run;
    size_t linesAtResend = 0;
    run.Boxes().Answer(IDYES).Answer(IDYES).Answer(IDCANCEL);
    EndOnceTheLinksEndIsTold(
        ConnectAndOpen(kSubPageForcedIo)
            .When("forced I/O page drawn", [this] { return ForcePageDrawn(); },
                  [this] {
                      ksvsim::FaultRule late = ksvsim::FaultRule::Make(ksvsim::FaultKind::Late, kForcedOutputWrite, 1);
                      late.delayMs = kLateAnswerMs;
                      m_serial->AddFault(late);
                      ForceThirdOutput();
                      ClickForceApply();
                  })
            .When("the write sent again", [this] { return WritesSeen(kForcedOutputWrite) == 2; },
                  [&] { linesAtResend = m_serial->ReceivedLines().size(); })
            // The station takes its lines one by one: a line after the resend means the resend's
            // answer has gone out.
            .When("the resend answered", [&] { return m_serial->ReceivedLines().size() > linesAtResend; },
                  [this] {
                      m_serial->AddFault(ksvsim::FaultRule::Make(ksvsim::FaultKind::Silence, kForcedOutputWrite, -1));
                      ASSERT_TRUE(ClickForceCell(*ForcePage()->EditList(), 3));
                      ASSERT_TRUE(ClickForceCell(*ForcePage()->EditList(), 3));
                      ClickForceApply();
                  }),
        3);

    RunUntilTheLinksEndIsTold(3, {kNoResponse, kForcedIoMaybeNotMade});
    EXPECT_GE(WritesSeen(kForcedOutputWrite), 3u) << "the second write reached the station";
}

// A clock write the station answered is not named when the link ends later.
TEST_P(RefusedWrites, AClockWriteTheStationAnsweredIsNotNamedAtALaterLinksEnd) {
    StartStations("forcing16.json");
    CShellRun& run = *m_run;
    // Requests the station answered after the write: its answer has gone out before them.
    constexpr size_t kLaterRequests = 3;
    const std::string clockBefore = Station().DateTime();
    size_t requestsAtWrite = 0;
    run.Boxes().Answer(IDCANCEL);
    EndOnceTheLinksEndIsTold(ConnectAndOpenTheClock()
                                 .When("the clock's dialog open", [this] { return ClockDialogShown(); },
                                       [&] {
                                           requestsAtWrite = RequestsSeen();
                                           SetTheClock();
                                       })
                                 .When("the clock set and answered",
                                       [&] {
                                           return Station().DateTime() != clockBefore &&
                                                  RequestsSeen() >= requestsAtWrite + kLaterRequests;
                                       },
                                       [&] { ASSERT_EQ(Switches().Apply("silent on"), "ok"); }),
                             1);

    RunUntilTheLinksEndIsTold(1, {kNoResponse});
}

INSTANTIATE_TEST_SUITE_P(BothRoads, RefusedWrites, testing::Bool(), RoadName);

// The web road alone: the web station's reply can come with its JSON cut in the middle.
class RefusedWritesOverWeb : public RefusedWrites {};

// The station's reply to a forced I/O write comes cut in the middle: the write is told at once as
// one that may not have been made, and waits for nothing more. The station then refuses the same
// write made again: that refusal is told too while the link goes on, not held back behind a write
// whose answer can never come.
TEST_P(RefusedWritesOverWeb, AWriteWhoseReplyCannotBeReadIsToldAtOnceAndHoldsNoLaterRefusalBack) {
    StartStations("forcing16.json");
    CShellRun& run = *m_run;
    bool linkUpAtTheFirstBox = false;
    bool linkUpAtTheRefusal = false;
    const auto apply = [&](bool& linkUpWhenTold) {
        run.Boxes().Answer(IDYES).Then([&](QMessageBox& box) {
            linkUpWhenTold = LinkUp();
            CMsgBoxAnswerer::Click(box, IDOK);
        });
        ClickForceApply();
    };
    size_t writesBefore = 0;
    ConnectAndOpen(kSubPageForcedIo)
        .When(
            "forced I/O page drawn", [this] { return ForcePageDrawn(); },
            [&] {
                ASSERT_EQ(Switches().Apply("fail 5122 malformed"), "ok");
                ForceThirdOutput();
                writesBefore = WritesSeen(kForcedOutputWrite);
                apply(linkUpAtTheFirstBox);
            })
        .When(
            "the write whose reply was cut told", [&] { return run.Boxes().Seen().size() == 2 && run.Boxes().Pending() == 0; },
            [&] {
                ASSERT_EQ(Switches().Apply("fail 5122 http400"), "ok");
                apply(linkUpAtTheRefusal);
            })
        .When(
            "the refusal told", [&] { return run.Boxes().Seen().size() == 4 && run.Boxes().Pending() == 0; },
            [&] {
                EXPECT_TRUE(LinkUp());
                EXPECT_EQ(WritesSeen(kForcedOutputWrite), writesBefore + 2);
                EndTheRun();
            });

    run.Run();

    EXPECT_TRUE(run.Script().Done()) << "waiting for: " << run.Script().Waiting();
    ASSERT_EQ(run.Boxes().Seen().size(), 4u);
    EXPECT_EQ(run.Boxes().Seen()[1].text,
              QStringLiteral("The change to the forced I/O of unit NO.\u206001 may not have been made: the KS's reply could "
                             "not be read."));
    EXPECT_TRUE(linkUpAtTheFirstBox);
    EXPECT_EQ(run.Boxes().Seen()[3].text, QStringLiteral("The KS refused the forced I/O of unit NO.\u206001."));
    EXPECT_TRUE(linkUpAtTheRefusal);
}

// "All unit cancel" releases both sides of the IO-Link master: the station's reply to the write of
// its inputs comes cut in the middle, and it refuses the write of its outputs. Both are told, each
// with what became of it: one write's unreadable reply does not hide the other's refusal.
TEST_P(RefusedWritesOverWeb, AllUnitCancelTellsTheInputsUnreadableReplyAndTheOutputsRefusal) {
    StartStations("iolink-big-sides.json");
    CShellRun& run = *m_run;
    const auto toldLines = [&] {
        QStringList told;
        for (size_t box = 1; box < run.Boxes().Seen().size(); ++box) told += ToldLines(box);
        return told;
    };
    // The confirmation, then one box for both writes or one for each, as their replies come.
    run.Boxes().Answer(IDYES).Answer(IDOK).Answer(IDOK);
    ConnectAndOpen(kSubPageIolinkForcedIo)
        .When(
            "All unit cancel can be clicked",
            [this] { return ForcePageDrawn() && AllUnitCancelButton()->isEnabled(); },
            [this] {
                ASSERT_EQ(Switches().Apply("fail 5121 malformed"), "ok");
                ASSERT_EQ(Switches().Apply("fail 5122 http400"), "ok");
                ClickAllUnitCancel();
            })
        .When(
            "both writes told", [&] { return toldLines().size() >= 2 && QApplication::activeModalWidget() == nullptr; },
            [&] {
                run.Boxes().ForgetPending();
                EXPECT_TRUE(LinkUp());
                EXPECT_EQ(Switches().Apply("clear"), "ok");
                EndTheRun();
            });

    run.Run();

    EXPECT_TRUE(run.Script().Done()) << "waiting for: " << run.Script().Waiting();
    QStringList told = toldLines();
    told.sort();
    EXPECT_EQ(told, (QStringList{QStringLiteral("The KS refused the forced I/O of unit NO.\u206001."),
                                 QStringLiteral("The change to the forced I/O of unit NO.\u206001 may not have been made: "
                                                "the KS's reply could not be read.")}));
}

INSTANTIATE_TEST_SUITE_P(Web, RefusedWritesOverWeb, testing::Values(true), RoadName);
}  // namespace
