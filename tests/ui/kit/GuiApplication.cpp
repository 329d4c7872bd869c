#include "ui/kit/GuiApplication.h"

#include <QApplication>
#include <cstdlib>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

#include "ui/kit/CAccessibilityWalker.h"

namespace {

// Qt warns when the per-user runtime folder is not set, as on CI machines; give it one of its
// own, readable by this user only.
void UsePrivateRuntimeFolder() {
    if (std::getenv("XDG_RUNTIME_DIR") != nullptr) return;
    const std::string folder = "/tmp/ksv-runtime-" + std::to_string(getuid());
    mkdir(folder.c_str(), 0700);
    chmod(folder.c_str(), 0700);
    setenv("XDG_RUNTIME_DIR", folder.c_str(), 1);
}

}  // namespace

QApplication& EnsureGuiApplication() {
    static QApplication* application = [] {
        // KSV_TEST_PLATFORM=xcb runs the tests on the X display of DISPLAY, whose fonts differ.
        const char* platform = std::getenv("KSV_TEST_PLATFORM");
        setenv("QT_QPA_PLATFORM", platform != nullptr ? platform : "offscreen", 1);
        UsePrivateRuntimeFolder();
        static int argc = 1;
        static char name[] = "ksv_gui";
        static char* argv[] = {name, nullptr};
        auto* app = new QApplication(argc, argv);
        QGuiApplication::setQuitOnLastWindowClosed(false);
        if (CAccessibilityWalker::IsWanted()) CAccessibilityWalker::Install();
        return app;
    }();
    return *application;
}

// fontconfig keeps its font cache until the process ends; LeakSanitizer would call that a leak.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig\n"; }
