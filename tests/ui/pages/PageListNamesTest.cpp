/*
 * Checks the names under which a screen reader finds the lists of the error, I/O memory and export
 * pages. Each test shows one page and then switches it through the three languages, so a name has
 * to follow the language and cannot just be set when the page is made. The base fixture puts
 * English back afterwards.
 */
#include <QAccessible>
#include <QLabel>
#include <QPushButton>
#include <QString>
#include <vector>

#include "ui/framework/lists/COwnerDrw_List.h"
#include "ui/kit/CFakeFileChooser.h"
#include "ui/kit/CMsgBoxAnswerer.h"
#include "ui/kit/CScreenReader.h"
#include "ui/kit/ExportStation.h"
#include "ui/kit/UserClick.h"
#include "ui/pages/CProcessImageList.h"
#include "ui/pages/CTabErr.h"
#include "ui/pages/CTabFile.h"
#include "ui/pages/CTabIOMem.h"
#include "ui/pages/PageFixture.h"

namespace {

constexpr int kEnglish = 0x0009;
constexpr int kJapanese = 0x0011;
constexpr int kChinese = 0x0004;

// What a screen reader names each list of the pages by, language by language.
struct Names {
    int language;
    QString errorLog;
    QString inputMemory;
    QString outputMemory;
    QString stationUnits;
    QString fileUnits;
};

// Built on first use and then shared by the tests; the language under test is also printed when a
// check fails.
const std::vector<Names>& NamesByLanguage() {
    static const std::vector<Names> names = {
        {kEnglish, QStringLiteral("Error log"), QStringLiteral("Input memory"), QStringLiteral("Output memory"),
         QStringLiteral("Units of the station"), QStringLiteral("Units in the file")},
        {kJapanese, QStringLiteral("エラーログ"), QStringLiteral("入力メモリ"), QStringLiteral("出力メモリ"),
         QStringLiteral("ステーションのユニット"), QStringLiteral("ファイルのユニット")},
        {kChinese, QStringLiteral("错误日志"), QStringLiteral("输入存储区"), QStringLiteral("输出存储区"),
         QStringLiteral("站点的单元"), QStringLiteral("文件中的单元")},
    };
    return names;
}

// Asks the accessibility node and not the widget, so the test sees what a reader is given.
QString NameOf(QWidget* list) {
    return CScreenReader::Node(list)->text(QAccessible::Name);
}

class PageListNamesTest : public PageFixture {};

TEST_F(PageListNamesTest, TheErrorLogIsNamedAfterItsTitleNotItsCount) {
    CTabErr page;
    Show(page);
    for (const Names& names : NamesByLanguage()) {
        SwitchLanguage(page, names.language);
        EXPECT_EQ(NameOf(page.ErrorLogList()), names.errorLog) << names.language;
    }
}

TEST_F(PageListNamesTest, TheByteListsOfTheIoMemoryAreNamedAfterTheMemoryTheyShow) {
    CTabIOMem page(nullptr);
    Show(page);
    for (const Names& names : NamesByLanguage()) {
        SwitchLanguage(page, names.language);
        // True asks for the list of the inputs, false for that of the outputs.
        EXPECT_EQ(NameOf(page.ImageList(true)), names.inputMemory) << names.language;
        EXPECT_EQ(NameOf(page.ImageList(false)), names.outputMemory) << names.language;
    }
}

TEST_F(PageListNamesTest, TheExportListsAreNamedApartAndKeepTheirNamesAfterAnExport) {
    ASSERT_TRUE(ExportStation::Load(hub, 3));
    CTabFile page;
    Show(page);
    // An export as a user makes it: the button clicked, the warning answered OK, the file named.
    CFakeFileChooser chooser;
    // The file name and the answer are laid ready before the click, since the export asks for them
    // while it runs.
    chooser.Choose(QString::fromStdString(PathIn("named.cnf")));
    CMsgBoxAnswerer answerer;
    answerer.Answer(1);
    UserClick(page.ExportButton());
    // Stops here if the export did not succeed, as the names below are meant to be those after
    // one.
    ASSERT_TRUE(page.SuccessLabel()->isVisible());
    for (const Names& names : NamesByLanguage()) {
        SwitchLanguage(page, names.language);
        EXPECT_EQ(NameOf(page.StationUnitList()), names.stationUnits) << names.language;
        EXPECT_EQ(NameOf(page.FileUnitList()), names.fileUnits) << names.language;
    }
}

}  // namespace
