#include <QApplication>
#include <utility>

#include "app/CKSVToolsApp.h"

int main(int argc, char** argv) {
    // Taken before Qt removes the options it knows: the run mode is chosen from all of them.
    CKSVToolsApp::Environment environment;
    environment.arguments.assign(argv + 1, argv + argc);
    QApplication application(argc, argv);
    CKSVToolsApp app(std::move(environment));
    app.InitInstance();
    return 0;
}
