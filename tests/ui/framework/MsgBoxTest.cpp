#include <QApplication>
#include <QFontMetrics>
#include <QMessageBox>
#include <QTimer>

#include "ui/framework/CMsgBox.h"
#include "ui/framework/MsgBoxResult.h"
#include "ui/kit/CMsgBoxAnswerer.h"
#include "ui/kit/CPlainDialog.h"
#include "ui/kit/GuiTest.h"

namespace {

class MsgBoxTest : public GuiTest {
protected:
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

struct BoxKind {
    unsigned flags;
    std::vector<int> buttons;
    int icon;
    int defaultButton;
};

TEST_F(MsgBoxTest, FlagsGiveButtonsIconDefaultAndEveryAnswerItsNumber) {
    const BoxKind kinds[] = {
        {0x000, {IDOK}, QMessageBox::NoIcon, IDOK},
        {0x030, {IDOK}, QMessageBox::Warning, IDOK},
        {0x035, {IDCANCEL, IDRETRY}, QMessageBox::Warning, IDRETRY},
        {0x124, {IDYES, IDNO}, QMessageBox::Question, IDNO},
        {0x144, {IDYES, IDNO}, QMessageBox::Information, IDNO},
    };
    for (const BoxKind& kind : kinds) {
        for (int answer : kind.buttons) {
            CMsgBoxAnswerer answerer;
            answerer.Answer(answer);
            EXPECT_EQ(owner.ShowMsgBox(QStringLiteral("text"), kind.flags), answer) << std::hex << kind.flags;
            ASSERT_EQ(answerer.Seen().size(), 1u);
            const SeenMsgBox& seen = answerer.Seen()[0];
            EXPECT_EQ(seen.caption, QStringLiteral("KSVTools ")) << std::hex << kind.flags;
            EXPECT_EQ(seen.text, QStringLiteral("text"));
            EXPECT_EQ(seen.buttons, kind.buttons) << std::hex << kind.flags;
            EXPECT_EQ(seen.icon, kind.icon) << std::hex << kind.flags;
            EXPECT_EQ(seen.defaultButton, kind.defaultButton) << std::hex << kind.flags;
            EXPECT_EQ(seen.owner, owner.Window());
        }
    }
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
    for (const auto& [flags, closedAnswer] : {std::pair{0x000u, IDCANCEL}, {0x035u, IDCANCEL}, {0x144u, IDNO}}) {
        CMsgBoxAnswerer answerer;
        int laterResult = -1;
        bool earlierHidden = false;
        QPointer<QMessageBox> earlier;
        answerer.Then([&](QMessageBox& box) {
            earlier = &box;
            // As a timer handler would, while the user has not answered.
            QTimer::singleShot(0, [&] { laterResult = owner.ShowMsgBox(QStringLiteral("later"), 0); });
        });
        answerer.Then([&](QMessageBox& box) {
            earlierHidden = earlier.isNull() || !earlier->isVisible();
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
        QTimer::singleShot(0, [&] { CMsgBoxAnswerer::Click(*plain, IDYES); });
    });
    EXPECT_EQ(owner.ShowPlainMsgBox(QStringLiteral("plain"), 0x124), IDYES);
    EXPECT_EQ(sharedResult, IDOK);
    EXPECT_TRUE(plainStillShown);
    ASSERT_EQ(answerer.Seen().size(), 2u);
    EXPECT_EQ(answerer.Seen()[0].caption, QStringLiteral("KSVTools"));
}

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

}  // namespace
