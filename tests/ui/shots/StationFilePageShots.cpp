/*
 * Captures the error log page with records and current errors, and the export/import page after a
 * full round trip through a file. Each sample fills a hub of its own before the page is shown and
 * calls the page's handlers directly instead of clicking.
 */
#include <QApplication>
#include <QTemporaryDir>
#include <fstream>

#include "ui/kit/CFakeFileChooser.h"
#include "ui/kit/CFakeHub.h"
#include "ui/kit/CMsgBoxAnswerer.h"
#include "ui/kit/CShotRegistry.h"
#include "ui/kit/ErrorLogFixture.h"
#include "ui/kit/ExportStation.h"
#include "ui/kit/OpeningPageSizes.h"
#include "ui/pages/CTabErr.h"
#include "ui/pages/CTabFile.h"

namespace {

// Shows the page at the size of the main window's pages, connected over USB.
void ShowPage(CDlgTmpTab& page, CFakeHub& hub) {
    page.SetDataIF(&hub);
    page.CreateWindow();
    page.Window()->resize(kMainWindowPageSize);
    page.NotifyState(0, 1);
    page.Window()->show();
    QApplication::processEvents();
}

const ShotRegistration kErrorPage("error_log_page", [](CFakeHub&, const ShotSample::Capture& capture) {
    CFakeHub hub;
    // The checks run from left to right and stop at the first failure, so the log and the current
    // errors are delivered only to a station that has loaded.
    if (!ExportStation::Load(hub, 4) || !ErrorLogFixture::DeliverLog(hub, ErrorLogFixture::TwoRecords()) ||
        !ErrorLogFixture::DeliverCurrentErrors(hub))
        return;
    CTabErr page;
    ShowPage(page, hub);
    page.OnClickCurrentErrors(1);
    capture(*page.Window());
    page.Window()->hide();
});

const ShotRegistration kFilePage("export_import_page", [](CFakeHub&, const ShotSample::Capture& capture) {
    CFakeHub hub;
    if (!ExportStation::Load(hub, 3)) return;
    // Removes the folder and the exported file when the sample ends.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("station.cnf"));
    CTabFile page;
    ShowPage(page, hub);
    CFakeFileChooser chooser;
    {
        CMsgBoxAnswerer answerer;
        // One answer for the export and one for the import, queued before either can open a box.
        answerer.Answer(1).Answer(1);
        chooser.Choose(path);
        page.OnExport();
        // The same path again: the import reads the file that the export has just written, so the
        // export must come first.
        chooser.Choose(path);
        page.OnImport();
    }
    capture(*page.Window());
    page.Window()->hide();
});

}  // namespace
