/*
 * Checks that texts loaded by string id reach a dialog's label in the current language, are drawn
 * with real glyphs, and are reported when a shot shows them cut, missing or out of sight.
 * CLabelDialog is the common subject: its constructor arguments decide which text it loads and
 * whether the label fits. The language holder is shared by the whole program, so the tests switch
 * it and TearDown puts English back. The shot test builds its dialogs inside callbacks that
 * CShotRunner runs, then compares the problems found with a list built here.
 */
#include <QFontInfo>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QTemporaryDir>

#include "ui/framework/CFontHelper.h"
#include "ui/framework/SetItemTextFromId.h"
#include "ui/kit/CPlainDialog.h"
#include "ui/kit/CShotRunner.h"
#include "ui/kit/GuiTest.h"
#include "ui/texts/CLanguage.h"
#include "ui/texts/LoadStringById.h"
#include "ui/texts/MissingTextIds.h"

namespace {

constexpr unsigned kNoSuchText = 99999;

// The text of the id in the language ("en", "ja" or "zh").
std::string Text(unsigned id, const std::string& language) {
    // The holder is shared, so the caller's language is put back once the text is read. A name
    // other than "ja" and "zh" gives English.
    const int32_t previous = GetLanguageHolder().m_languageId;
    GetLanguageHolder().SetUiLanguage(language == "ja" ? 0x0011 : language == "zh" ? 0x20004 : 0x0009);
    QString text;
    LoadStringById(text, id);
    GetLanguageHolder().SetUiLanguage(previous);
    return text.toStdString();
}

// A dialog of a fixed size with one label, as narrow as asked and where asked, whose text comes
// from a string id.
class CLabelDialog : public CPlainDialog {
public:
    CLabelDialog(unsigned textId, int labelWidth, int labelLeft = 10)
        : m_textId(textId), m_labelWidth(labelWidth), m_labelLeft(labelLeft) {}
    // The cast gives null for a control that is no QLabel. The tests use the result unchecked, so
    // they call this only after CreateWindow.
    QLabel* Label() const { return qobject_cast<QLabel*>(GetDlgItem(7)); }

protected:
    bool OnInitDialog() override {
        Window()->setFixedSize(400, 60);
        auto* label = new QLabel(Window());
        // The right edge is left plus width: 10 + 300 = 310 stays inside the 400 pixels of the
        // window, 350 + 300 = 650 does not.
        label->setGeometry(m_labelLeft, 10, m_labelWidth, 24);
        // The label must be registered before its text is set, because SetItemTextFromId is given
        // only the number 7 and skips a control it cannot find.
        RegisterControl(7, label);
        SetItemTextFromId(m_textId, 7, this);
        return true;
    }

private:
    unsigned m_textId;
    int m_labelWidth;
    int m_labelLeft;
};

class TextsOnControlsTest : public GuiTest {
protected:
    void TearDown() override {
        GetLanguageHolder().SetUiLanguage(0x0009);
        TakeMissingTextIds();
        GuiTest::TearDown();
    }
};

TEST_F(TextsOnControlsTest, SetItemTextFromIdSetsTheCurrentLanguagesTextAndSkipsAMissingControl) {
    CLabelDialog dialog(112, 200);
    dialog.CreateWindow();
    EXPECT_EQ(dialog.Label()->text(), QStringLiteral("Apply"));
    GetLanguageHolder().SetUiLanguage(0x20004);
    SetItemTextFromId(112, 7, &dialog);
    QString chinese;
    EXPECT_EQ(dialog.Label()->text(), LoadStringById(chinese, 112));
    // Without this check, a Chinese lookup that fell back to English would satisfy the comparison
    // above.
    EXPECT_NE(chinese, QStringLiteral("Apply"));

    // Three calls that must change nothing: an unregistered control, no dialog, and a dialog whose
    // window was not created.
    SetItemTextFromId(112, 8, &dialog);
    SetItemTextFromId(112, 7, nullptr);
    CLabelDialog windowless(112, 200);
    SetItemTextFromId(112, 7, &windowless);
    EXPECT_EQ(dialog.Label()->text(), chinese);
}

// The picture of one character drawn with the dialog font.
QImage Glyph(const QString& character) {
    QImage image(40, 40, QImage::Format_RGB32);
    // A new QImage has undefined pixels, so the fill is what makes two pictures comparable.
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setFont(CFontHelper::DialogFont());
    painter.setPen(Qt::black);
    painter.drawText(image.rect(), Qt::AlignCenter, character);
    return image;
}

int DarkPixels(const QImage& image) {
    int dark = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) dark += qGray(image.pixel(x, y)) < 128;
    return dark;
}

TEST_F(TextsOnControlsTest, JapaneseAndChineseLabelsRenderWithTheCjkFace) {
    const QFont font = CFontHelper::DialogFont();
    // QFontInfo tells the family really matched, where QFont would only repeat the one asked for.
    EXPECT_EQ(QFontInfo(font).family(), QStringLiteral("Noto Sans CJK JP"));
    const QFontMetrics metrics(font);
    for (int32_t language : {0x0011, 0x20004}) {
        GetLanguageHolder().SetUiLanguage(language);
        QString text;
        LoadStringById(text, 119);
        // An empty text would let the loop below pass without checking a character.
        ASSERT_FALSE(text.isEmpty());
        for (const uint ucs4 : text.toUcs4()) EXPECT_TRUE(metrics.inFontUcs4(ucs4)) << std::hex << ucs4;
    }
    // An empty box would look the same for every character.
    const QImage first = Glyph(QStringLiteral("設"));
    const QImage second = Glyph(QStringLiteral("定"));
    const QImage chinese = Glyph(QStringLiteral("设"));
    EXPECT_GT(DarkPixels(first), 20);
    EXPECT_NE(first, second);
    EXPECT_NE(first, chinese);
}

TEST_F(TextsOnControlsTest, ShotsNameTheWindowControlIdAndLanguageOfEachProblem) {
    QTemporaryDir folder;
    const std::vector<ShotSample> samples = {
        {"fits",
         [](CFakeHub&, const ShotSample::Capture& capture) {
             CLabelDialog dialog(112, 300);
             dialog.CreateWindow();
             capture(*dialog.Window());
         }},
        {"narrow",
         [](CFakeHub&, const ShotSample::Capture& capture) {
             CLabelDialog dialog(117, 30);
             dialog.CreateWindow();
             capture(*dialog.Window());
         }},
        {"missing",
         [](CFakeHub&, const ShotSample::Capture& capture) {
             CLabelDialog dialog(kNoSuchText, 300);
             dialog.CreateWindow();
             capture(*dialog.Window());
         }},
        {"outside",
         [](CFakeHub&, const ShotSample::Capture& capture) {
             CLabelDialog dialog(112, 300, 350);
             dialog.CreateWindow();
             capture(*dialog.Window());
         }},
    };
    CShotRunner runner(folder.path());
    const std::vector<std::string> problems = runner.Run(samples);
    // Four samples in three languages give 12 pictures; a sample with problems is still written.
    EXPECT_EQ(runner.Written(), 12);
    std::vector<std::string> expected;
    // Problems come language by language, and in sample order within each. The narrow sample gives
    // two, the fitting one none.
    for (const char* language : {"en", "ja", "zh"}) {
        const std::string suffix = std::string(", language ") + language + ": ";
        expected.push_back("window narrow, control 7, id 117" + suffix + "label wider than its control");
        expected.push_back("window narrow, control 7, id 0" + suffix + "\"" + Text(117, language) + "\" cut");
        expected.push_back("window missing, control 7, id 99999" + suffix + "no text");
        expected.push_back("window outside, control 7, id 0" + suffix +
                           "control outside the visible part of its window");
    }
    EXPECT_EQ(problems, expected);
    EXPECT_TRUE(QFile::exists(folder.filePath(QStringLiteral("fits.ja.png"))));
}

}  // namespace
