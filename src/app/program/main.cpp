#include <QApplication>

#include "app/CKSVToolsApp.h"

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    CKSVToolsApp app;
    app.InitInstance();
    return 0;
}
