#pragma once

#include <QImage>
#include <QPointer>
#include <QString>
#include <QTemporaryDir>
#include <string>

#include "ui/kit/CFakeHub.h"
#include "ui/kit/CPausedTimersScope.h"
#include "ui/kit/GuiTest.h"

class CDlgTmpTab;
class QWidget;

// A station page over the fake hub: made at its template size, told of a USB connection, shown,
// with the hub's calls cleared; hidden again at the end. English texts unless a test switches.
class PageFixture : public GuiTest {
protected:
    CPausedTimersScope pausedTimers;
    void SetUp() override;
    void TearDown() override;

    void Show(CDlgTmpTab& page, int connection = 1) { ShowWith(page, hub, connection); }
    void ShowWith(CDlgTmpTab& page, CFakeHub& pageHub, int connection = 1);
    // Switches the texts and tells the page, as the main window does.
    void SwitchLanguage(CDlgTmpTab& page, int languageId);
    static QString Text(unsigned id);
    // The widget as it shows now.
    static QImage Grab(QWidget& widget);
    std::string PathIn(const char* name) const { return dir.filePath(QString::fromUtf8(name)).toStdString(); }
    static std::string ReadBytes(const std::string& path);
    static bool Exists(const std::string& path);
    static unsigned Mode(const std::string& path);

    CFakeHub hub;
    QTemporaryDir dir;

private:
    QPointer<QWidget> m_pShown;
};
