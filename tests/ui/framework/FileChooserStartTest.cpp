#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QTemporaryDir>

#include "ui/framework/runs/CQtFileChooser.h"
#include "ui/kit/CEnvironmentScope.h"
#include "ui/kit/GuiTest.h"
#include "ui/kit/UserTyping.h"
#include "ui/kit/WhenModalOpens.h"

namespace {

// Qt's own Open and Save dialogs, as a user meets them: they open in the documents folder of a
// user of their own, then where that user last chose a file, never in the folder the program
// (here the test) was started from.
class FileChooserStart : public GuiTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        ASSERT_TRUE(m_home.isValid());
        ASSERT_TRUE(QDir(m_home.path()).mkpath("Documents"));
        ASSERT_TRUE(QDir(m_home.path()).mkpath("exports"));
        QFile file(Exports() + "/station.cnf");
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    QString Documents() const { return m_home.path() + "/Documents"; }
    QString Exports() const { return m_home.path() + "/exports"; }
    // Where the next dialog opened, and the file it offered; the user then cancels it.
    void LookAtTheNextDialog(QString& folder, QString& offered) {
        WhenModalOpens([&folder, &offered](QWidget& window) {
            auto* dialog = qobject_cast<QFileDialog*>(&window);
            ASSERT_NE(dialog, nullptr);
            folder = dialog->directory().absolutePath();
            offered = dialog->selectedFiles().value(0);
            dialog->reject();
        });
    }

    QTemporaryDir m_home;
    CEnvironmentScope m_homeScope{"HOME", m_home.path().toUtf8().constData()};
    CEnvironmentScope m_configScope{"XDG_CONFIG_HOME", (m_home.path() + "/config").toUtf8().constData()};
    CQtFileChooser m_chooser;
};

TEST_F(FileChooserStart, DialogsOpenInTheDocumentsThenWhereTheUserLastChoseAFile) {
    ASSERT_NE(QDir::currentPath(), Documents());
    QString folder;
    QString offered;
    LookAtTheNextDialog(folder, offered);
    EXPECT_TRUE(m_chooser.ChooseOpenFile(nullptr, "cnf file (*.cnf)", "cnf").isNull());
    EXPECT_EQ(folder, Documents());

    LookAtTheNextDialog(folder, offered);
    EXPECT_TRUE(m_chooser.ChooseSaveFile(nullptr, "log.csv", "csv file (*.csv)", "csv", true).isNull());
    EXPECT_EQ(folder, Documents());
    EXPECT_EQ(offered, Documents() + "/log.csv");

    // The user types the whole path of a file in another folder and presses Enter.
    WhenModalOpens([this](QWidget& window) {
        auto* name = window.findChild<QLineEdit*>("fileNameEdit");
        ASSERT_NE(name, nullptr);
        TypeInto(name, Exports() + "/station.cnf");
        CommitWithEnter(name);
    });
    EXPECT_EQ(m_chooser.ChooseOpenFile(nullptr, "cnf file (*.cnf)", "cnf"), Exports() + "/station.cnf");

    LookAtTheNextDialog(folder, offered);
    m_chooser.ChooseSaveFile(nullptr, "Conf_20240822_101530.cnf", "cnf file (*.cnf)", "cnf", true);
    EXPECT_EQ(folder, Exports());
    EXPECT_EQ(offered, Exports() + "/Conf_20240822_101530.cnf");
}

}  // namespace
