/*
 * Puts a page on screen for a test and tidies up after it. ShowWith gives the page its hub before
 * the window is made, reports the connection before showing it, and clears the hub's calls last.
 * The interface language outlives a test, so it is set to English at both ends.
 */
#include "ui/pages/PageFixture.h"

#include <sys/stat.h>

#include <QApplication>
#include <QWidget>
#include <fstream>
#include <sstream>

#include "ui/framework/CDialogUnits.h"
#include "ui/framework/CDlgTmpTab.h"
#include "ui/texts/CLanguage.h"
#include "ui/units/UnitTextRef.h"

namespace {

constexpr int kEnglish = 0x0009;
// The size of the main window's page templates, in dialog units.
constexpr int kPageWidth = 362;
constexpr int kPageHeight = 233;

}  // namespace

void PageFixture::SetUp() {
    GuiTest::SetUp();
    GetLanguageHolder().SetUiLanguage(kEnglish);
    ASSERT_TRUE(dir.isValid());
}

void PageFixture::TearDown() {
    // The pointer turns null by itself when a page has already taken its window with it.
    if (!m_pShown.isNull()) m_pShown->hide();
    GetLanguageHolder().SetUiLanguage(kEnglish);
    GuiTest::TearDown();
}

void PageFixture::ShowWith(CDlgTmpTab& page, CFakeHub& pageHub, int connection) {
    page.SetDataIF(&pageHub);
    page.CreateWindow();
    // The window has to exist by now, as its font decides how many pixels a dialog unit is.
    const CDialogUnits units(page.Window()->font());
    page.Window()->resize(units.ToPixels(0, 0, kPageWidth, kPageHeight).size());
    page.NotifyState(0, connection);
    page.Window()->show();
    m_pShown = page.Window();
    QApplication::processEvents();
    pageHub.ClearCalls();
}

void PageFixture::SwitchLanguage(CDlgTmpTab& page, int languageId) {
    GetLanguageHolder().SetUiLanguage(languageId);
    page.NotifyState(1, languageId);
}

QString PageFixture::Text(unsigned id) { return UnitTextRef::Text(id); }

QImage PageFixture::Grab(QWidget& widget) { return widget.grab().toImage(); }

std::string PageFixture::ReadBytes(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

bool PageFixture::Exists(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0;
}

unsigned PageFixture::Mode(const std::string& path) {
    struct stat info {};
    // A path that stat fails on gives 0, the same as a file without permission bits.
    if (::stat(path.c_str(), &info) != 0) return 0;
    return info.st_mode & 0777u;
}
