/*
 * Checks message boxes from the flags that shape them to the number the caller gets back. An
 * answerer is scripted before each box opens, since the call that shows a box blocks until it is
 * answered; the answerer acts on the box from inside that call and records what it saw. Captioned
 * boxes are shared, so a new one closes the one before it, while plain boxes stay. The later tests
 * work from inside a timer tick, where a box has to wait for the tick to return and a modal run is
 * refused.
 */
#include <QApplication>
#include <QFontMetrics>
#include <QMessageBox>
#include <QTimer>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ui/framework/runs/CMsgBox.h"
#include "ui/framework/runs/MsgBoxResult.h"
#include "ui/framework/runs/PostMsgBox.h"
#include "ui/kit/CMsgBoxAnswerer.h"
#include "ui/kit/CPlainDialog.h"
#include "ui/kit/GuiTest.h"
#include "ui/kit/WaitUntil.h"

namespace {

class MsgBoxTest : public GuiTest {
protected:
    // The boxes need an owner with a window: a dialog without one shows nothing and answers 0.
    void SetUp() override {
        GuiTest::SetUp();
        owner.CreateWindow();
        owner.Window()->show();
    }
    void TearDown() override {
        owner.DestroyWindow();
        GuiTest::TearDown();
    }

    CPlainDialog owner;
};

// The buttons are compared as a whole vector, so their order counts as well as their set.
struct BoxKind {
    unsigned flags;
    std::vector<int> buttons;
    int icon;
    int defaultButton;
};

TEST_F(MsgBoxTest, FlagsGiveButtonsIconDefaultAndEveryAnswerItsNumber) {
    // Read the flags by hex digit, as the rows show: the last picks the buttons (0 OK, 4 Yes and
    // No, 5 Cancel and Retry), the middle one the icon, and the rows with a leading 1 have the
    // second button, No, as default.
    const BoxKind kinds[] = {
        {0x000, {IDOK}, QMessageBox::NoIcon, IDOK},
        {0x030, {IDOK}, QMessageBox::Warning, IDOK},
        {0x035, {IDCANCEL, IDRETRY}, QMessageBox::Warning, IDRETRY},
        {0x124, {IDYES, IDNO}, QMessageBox::Question, IDNO},
        {0x144, {IDYES, IDNO}, QMessageBox::Information, IDNO},
    };
    for (const BoxKind& kind : kinds) {
        for (int answer : kind.buttons) {
            // A new answerer for each box keeps Seen() at one entry, so index 0 is the box just
            // answered.
            CMsgBoxAnswerer answerer;
            answerer.Answer(answer);
            EXPECT_EQ(owner.ShowMsgBox(QStringLiteral("text"), kind.flags), answer) << std::hex << kind.flags;
            ASSERT_EQ(answerer.Seen().size(), 1u);
            const SeenMsgBox& seen = answerer.Seen()[0];
            // The shared box's caption ends in a space; the plain box's caption, checked further
            // down, does not.
            EXPECT_EQ(seen.caption, QStringLiteral("KSVTools ")) << std::hex << kind.flags;
            EXPECT_EQ(seen.text, QStringLiteral("text"));
            EXPECT_EQ(seen.buttons, kind.buttons) << std::hex << kind.flags;
            EXPECT_EQ(seen.icon, kind.icon) << std::hex << kind.flags;
            EXPECT_EQ(seen.defaultButton, kind.defaultButton) << std::hex << kind.flags;
            EXPECT_EQ(seen.owner, owner.Window());
        }
    }
    // Every answered box must have left the count, or a later box would find one still open.
    EXPECT_EQ(CMsgBox::OpenSharedCount(), 0);
}

// A short text makes a narrow box: the window manager then shortens or drops the caption.
TEST_F(MsgBoxTest, AShortTextsBoxIsWideEnoughForTheWholeCaptionBesideTheTitleBarButtons) {
    const QFontMetrics titleFont(QApplication::font("QMdiSubWindowTitleBar"));
    const int needed = titleFont.horizontalAdvance(QStringLiteral("KSVTools")) + CMsgBox::kDecorationsMargin;
    for (const auto& [flags, answer] : {std::pair{0x000u, IDOK}, {0x035u, IDCANCEL}}) {
        for (const bool shared : {true, false}) {
            int shownWidth = 0;
            CMsgBoxAnswerer answerer;
            // The width is read before the click, while the box is still shown. The capture answer
            // = answer copies the structured binding, which C++17 does not allow to be captured by
            // its plain name.
            answerer.Then([&shownWidth, answer = answer](QMessageBox& box) {
                shownWidth = box.width();
                CMsgBoxAnswerer::Click(box, answer);
            });
            if (shared)
                owner.ShowMsgBox(QStringLiteral("OK"), flags);
            else
                owner.ShowPlainMsgBox(QStringLiteral("OK"), flags);
            EXPECT_GE(shownWidth, needed) << std::hex << flags << (shared ? " shared" : " plain");
        }
    }
}

TEST_F(MsgBoxTest, ABoxFromATimerClosesTheEarlierBoxWhichAnswersCancelOrNo) {
    // The closed box's answer need not be one of its buttons: with 0x000 there is only OK, yet it
    // answers IDCANCEL. The Yes/No box, which has no Cancel, answers IDNO.
    for (const auto& [flags, closedAnswer] : {std::pair{0x000u, IDCANCEL}, {0x035u, IDCANCEL}, {0x144u, IDNO}}) {
        CMsgBoxAnswerer answerer;
        int laterResult = -1;
        bool earlierHidden = false;
        QPointer<QMessageBox> earlier;
        answerer.Then([&](QMessageBox& box) {
            // The timer fires in the event loop of the earlier box, so the later call runs nested
            // in the earlier one and returns first. The QPointer turns null should the earlier box
            // be deleted meanwhile.
            earlier = &box;
            // As a timer handler would, while the user has not answered.
            QTimer::singleShot(0, [&] { laterResult = owner.ShowMsgBox(QStringLiteral("later"), 0); });
        });
        answerer.Then([&](QMessageBox& box) {
            earlierHidden = earlier.isNull() || !earlier->isVisible();
            // The earlier box must be off the count by the time the later one opens: 1, not 2.
            EXPECT_EQ(CMsgBox::OpenSharedCount(), 1);
            CMsgBoxAnswerer::Click(box, IDOK);
        });
        EXPECT_EQ(owner.ShowMsgBox(QStringLiteral("earlier"), flags), closedAnswer) << std::hex << flags;
        EXPECT_EQ(laterResult, IDOK);
        EXPECT_TRUE(earlierHidden);
        ASSERT_EQ(answerer.Seen().size(), 2u);
        EXPECT_EQ(answerer.Seen()[1].text, QStringLiteral("later"));
    }
}

TEST_F(MsgBoxTest, APlainKsvToolsBoxStaysOpenWhenACaptionedBoxOpens) {
    CMsgBoxAnswerer answerer;
    int sharedResult = -1;
    bool plainStillShown = false;
    QPointer<QMessageBox> plain;
    answerer.Then([&](QMessageBox& box) {
        plain = &box;
        QTimer::singleShot(0, [&] { sharedResult = owner.ShowMsgBox(QStringLiteral("shared"), 0); });
    });
    answerer.Then([&](QMessageBox& box) {
        plainStillShown = !plain.isNull() && plain->isVisible();
        CMsgBoxAnswerer::Click(box, IDOK);
        // The plain box is still open and its caller still waits, so it has to be answered as
        // well. The click is put off to a later pass of events, after the shared box has got its
        // own.
        QTimer::singleShot(0, [&] { CMsgBoxAnswerer::Click(*plain, IDYES); });
    });
    // IDYES is not the default of 0x124, so this result can only come from the click.
    EXPECT_EQ(owner.ShowPlainMsgBox(QStringLiteral("plain"), 0x124), IDYES);
    EXPECT_EQ(sharedResult, IDOK);
    EXPECT_TRUE(plainStillShown);
    ASSERT_EQ(answerer.Seen().size(), 2u);
    EXPECT_EQ(answerer.Seen()[0].caption, QStringLiteral("KSVTools"));
}

// Three ways to get 0 without a box: a null text, a dialog without a window, and a dialog that has
// a window but hands its messages to one that has none. No answer is scripted, because no box may
// open.
TEST_F(MsgBoxTest, NullTextOrNoWindowShowsNothingAndAnswersZero) {
    CMsgBoxAnswerer answerer;
    EXPECT_EQ(owner.ShowMsgBox(QString(), 0), 0);
    CPlainDialog windowless;
    EXPECT_EQ(windowless.ShowMsgBox(QStringLiteral("text"), 0), 0);
    CPlainDialog handsOver;
    handsOver.SetMsgOwner(&windowless);
    handsOver.CreateWindow();
    EXPECT_EQ(handsOver.ShowMsgBox(QStringLiteral("text"), 0), 0);
    EXPECT_TRUE(answerer.Seen().empty());
}

TEST_F(MsgBoxTest, AnEmptyTextIsStillShown) {
    CMsgBoxAnswerer answerer;
    answerer.Answer(IDOK);
    EXPECT_EQ(owner.ShowMsgBoxOk(QStringLiteral("")), IDOK);
    EXPECT_EQ(answerer.Seen().size(), 1u);
}

// A dialog whose timer runs a step on its first tick and counts every tick.
class CTickingDialog : public CPlainDialog {
public:
    static constexpr int kTimer = 10;

    explicit CTickingDialog(std::function<void(CTickingDialog&)> firstTick) : m_firstTick(std::move(firstTick)) {}
    int Ticks() const { return m_nTicks; }

protected:
    void OnTimer(int id) override {
        // Ticks of other timers neither count nor run the step.
        if (id != kTimer) return;
        // The count goes up before the step runs, so a tick arriving while the step is still busy
        // finds 1 and does not start it again.
        if (m_nTicks++ == 0) m_firstTick(*this);
    }

private:
    std::function<void(CTickingDialog&)> m_firstTick;
    int m_nTicks = 0;
};

class TickBoxTest : public GuiTest {
protected:
    // Runs the dialog's timer until the step of its first tick has been answered.
    void TickUntil(CTickingDialog& dialog, const std::function<bool()>& done) {
        dialog.CreateWindow();
        dialog.Window()->show();
        dialog.SetTimer(CTickingDialog::kTimer);
        // A wait that fails is only noted, so the window below is destroyed in either case and the
        // dialog stops ticking before the caller checks its results.
        EXPECT_TRUE(WaitUntil(done));
        dialog.DestroyWindow();
    }
    // Holds the box open until the dialog has ticked three times more, then answers it.
    static CMsgBoxAnswerer::Action HoldThenAnswer(const CTickingDialog& dialog, int answer,
                                                  std::vector<int>& ticksWhileOpen) {
        // The action keeps references to the dialog and the vector, so both must outlive the box.
        // With one tick at the opening it waits for the fourth and notes at least 3.
        return [&dialog, answer, &ticksWhileOpen](QMessageBox& box) {
            const int atOpening = dialog.Ticks();
            EXPECT_TRUE(WaitUntil([&] { return dialog.Ticks() >= atOpening + 3; }))
                << "the timer stopped while the box was open";
            ticksWhileOpen.push_back(dialog.Ticks() - atOpening);
            CMsgBoxAnswerer::Click(box, answer);
        };
    }
};

// What a tick has to tell comes in a box once the tick has returned, and the timer ticks on while
// the box is open; asked the framework's usual way from inside a tick, the box comes after it as
// well, and the call answers at once as a closed box does.
TEST_F(TickBoxTest, ABoxATickHasToTellComesAfterItWhileTheTimerTicksOn) {
    for (const bool posted : {true, false}) {
        SCOPED_TRACE(posted ? "posted" : "asked inside the tick");
        int answer = -1;
        bool answeredWithinTheTick = false;
        std::vector<int> ticksWhileOpen;
        CTickingDialog dialog([&](CTickingDialog& ticking) {
            if (posted) {
                // Posting returns at once, and the answer reaches the callback once the user has
                // given it.
                PostMsgBox(ticking, QStringLiteral("told"), 0x035, [&](int given) { answer = given; });
                return;
            }
            // Inside a tick this call cannot wait: it returns IDCANCEL immediately, the box opens
            // later, and the IDRETRY clicked there does not reach the caller.
            answer = ticking.ShowMsgBox(QStringLiteral("told"), 0x035);
            answeredWithinTheTick = true;
        });
        CMsgBoxAnswerer answerer;
        answerer.Then(HoldThenAnswer(dialog, IDRETRY, ticksWhileOpen));
        // Both conditions are needed. Asked inside the tick, answer is set before the box has
        // opened; posted, it is set only after the box has been held.
        TickUntil(dialog, [&] { return !ticksWhileOpen.empty() && answer != -1; });
        ASSERT_EQ(answerer.Seen().size(), 1u);
        EXPECT_EQ(answerer.Seen()[0].text, QStringLiteral("told"));
        EXPECT_EQ(answer, posted ? IDRETRY : IDCANCEL);
        EXPECT_EQ(answeredWithinTheTick, !posted);
    }
}

// Two boxes one tick has to tell: the second opens once the first is answered, never over it.
TEST_F(TickBoxTest, BoxesOfOneTickComeOneAtATimeInTheirOrder) {
    std::vector<int> answers;
    std::vector<int> ticksWhileOpen;
    std::vector<int> openAtOpening;
    CTickingDialog dialog([&](CTickingDialog& ticking) {
        for (const char* text : {"first", "second"})
            PostMsgBox(ticking, QString::fromLatin1(text), 0x000, [&](int given) { answers.push_back(given); });
    });
    CMsgBoxAnswerer answerer;
    for (int box = 0; box < 2; ++box) {
        // The hold action is made now and kept in the capture, but it runs when its box opens,
        // just after the open boxes have been counted.
        answerer.Then([&, hold = HoldThenAnswer(dialog, IDOK, ticksWhileOpen)](QMessageBox& open) {
            openAtOpening.push_back(CMsgBox::OpenSharedCount());
            hold(open);
        });
    }
    TickUntil(dialog, [&] { return answers.size() == 2; });
    ASSERT_EQ(answerer.Seen().size(), 2u);
    EXPECT_EQ(answerer.Seen()[0].text, QStringLiteral("first"));
    EXPECT_EQ(answerer.Seen()[1].text, QStringLiteral("second"));
    EXPECT_EQ(answers, (std::vector<int>{IDOK, IDOK}));
    // One box open at each opening; a second box laid over the first would give 2.
    EXPECT_EQ(openAtOpening, (std::vector<int>{1, 1}));
}

// A box posted by a dialog that is gone by its turn is not shown, and nothing is called.
TEST_F(TickBoxTest, ABoxOfADialogGoneByItsTurnIsDropped) {
    CMsgBoxAnswerer answerer;
    bool answered = false;
    auto gone = std::make_unique<CPlainDialog>();
    gone->CreateWindow();
    PostMsgBox(*gone, QStringLiteral("never"), 0, [&](int) { answered = true; });
    // The dialog goes before any event is processed, so the posted box has not had its turn yet.
    gone.reset();
    CPlainDialog staying;
    staying.CreateWindow();
    bool ran = false;
    // Queued after the box, on a dialog that stays: once this has run, the test takes the box's
    // turn as past. Without such a sign, nothing shown could just mean too early.
    RunAfterTick(staying, [&] { ran = true; });
    EXPECT_TRUE(WaitUntil([&] { return ran; }));
    EXPECT_FALSE(answered);
    EXPECT_TRUE(answerer.Seen().empty());
}

// A modal run asked for inside a tick does not run: it would hold the tick until it ended.
TEST_F(TickBoxTest, AModalRunAskedInsideATickDoesNotRun) {
    CPlainDialog modal;
    // Starts at 0 so that the -1 expected below must come from RunModal.
    int result = 0;
    bool shown = false;
    // Ends the run, should there be one, so that the test ends.
    QTimer ender;
    QObject::connect(&ender, &QTimer::timeout, [&] {
        // No window means no run to end. Had one started, this would record it and close it, and
        // the test would fail instead of hanging.
        if (!modal.HasWindow()) return;
        shown = true;
        modal.EndDialog(IDOK);
    });
    ender.start(10);
    CTickingDialog dialog([&](CTickingDialog& ticking) { result = ticking.RunModal(modal); });
    // The second tick shows that the timer goes on after the refused run.
    TickUntil(dialog, [&] { return dialog.Ticks() >= 2; });
    EXPECT_EQ(result, -1);
    EXPECT_FALSE(shown);
    EXPECT_FALSE(modal.HasWindow());
}

}  // namespace
