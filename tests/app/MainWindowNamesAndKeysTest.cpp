#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMetaObject>
#include <QTest>

#include "MainWindowFixture.h"
#include "ui/texts/ThreadUiLanguage.h"

namespace {

QString SpokenName(QWidget* control) {
    QAccessibleInterface* node = QAccessible::queryAccessibleInterface(control);
    return node == nullptr ? QString() : node->text(QAccessible::Name);
}

// Reads the texts of the pop-up menu a step opens and closes it with Escape, as a user would; an
// empty list when the step opens none.
class MenuReader : public QObject {
public:
    QStringList ReadMenuOpenedBy(const std::function<void()>& step) {
        m_texts.clear();
        qApp->installEventFilter(this);
        step();
        qApp->removeEventFilter(this);
        return m_texts;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* menu = qobject_cast<QMenu*>(watched);
        if (menu == nullptr || event->type() != QEvent::Show) return false;
        for (QAction* action : menu->actions()) m_texts << action->text();
        QMetaObject::invokeMethod(
            menu, [menu] { QTest::keyClick(menu, Qt::Key_Escape); }, Qt::QueuedConnection);
        return false;
    }

private:
    QStringList m_texts;
};

struct LanguageCase {
    int index;
    const char* button;
    const char* connected;
    const char* offline;
    const char* webOffline;
};

class MainWindowNames : public MainWindowFixture, public testing::WithParamInterface<LanguageCase> {
protected:
    void SetUp() override {
        MainWindowFixture::SetUp();
        WriteLanguageFile(GetParam().index);
        GetLanguageHolder().SetUiLanguage(static_cast<int32_t>(LanguageIdFromIndex(GetParam().index)));
    }
    QWidget* Control(int id) const { return m_main->GetDlgItem(id); }
};

// The connection button shows only a picture and the lamps only a colour: a screen reader hears
// what the button does and each lamp's label with its state in words, in the window's language.
TEST_P(MainWindowNames, TheConnectionButtonAndTheLampsSayWhatTheyShow) {
    const LanguageCase& c = GetParam();
    OpenConnected();
    EXPECT_EQ(m_main->Window()->focusWidget(), Control(CUIModShowDlg::kConnectButtonId));
    EXPECT_EQ(SpokenName(Control(CUIModShowDlg::kConnectButtonId)), QString::fromUtf8(c.button));
    EXPECT_EQ(SpokenName(Control(CUIModShowDlg::kConnLampId)), QString::fromUtf8(c.connected));
    EXPECT_EQ(SpokenName(Control(CUIModShowDlg::kWebLampId)), QString::fromUtf8(c.webOffline));
    m_main->NotifyState(0, 0);
    EXPECT_EQ(SpokenName(Control(CUIModShowDlg::kConnLampId)), QString::fromUtf8(c.offline));
}

INSTANTIATE_TEST_SUITE_P(
    Languages, MainWindowNames,
    testing::Values(LanguageCase{0, "Connection settings", "in COMM: Connected", "in COMM: Off-line", "WEB: Off-line"},
                    LanguageCase{1, "接続設定", "通信中: 接続中", "通信中: オフライン", "WEB: オフライン"},
                    LanguageCase{2, "连接设置", "通信中: 已连接", "通信中: 离线", "WEB: 离线"}),
    [](const testing::TestParamInfo<LanguageCase>& info) { return std::to_string(info.param.index); });

class MainWindowKeys : public MainWindowFixture {};

// The Menu key and Shift+F10 open the main window's context menu as a right click does, wherever
// the focus is among its own controls.
TEST_F(MainWindowKeys, TheMenuKeyAndShiftF10OpenTheContextMenu) {
    OpenConnected();
    QWidget* button = m_main->GetDlgItem(CUIModShowDlg::kConnectButtonId);
    MenuReader reader;
    const struct {
        const char* name;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        bool opens;
    } cases[] = {
        {"Menu", Qt::Key_Menu, Qt::NoModifier, true},
        {"Shift+F10", Qt::Key_F10, Qt::ShiftModifier, true},
        {"F10 alone", Qt::Key_F10, Qt::NoModifier, false},
        {"Ctrl+F10", Qt::Key_F10, Qt::ControlModifier, false},
    };
    for (const auto& c : cases) {
        const QStringList texts = reader.ReadMenuOpenedBy([&] { QTest::keyClick(button, c.key, c.modifiers); });
        EXPECT_EQ(texts, c.opens ? QStringList{QStringLiteral("KSVTools version:")} : QStringList{}) << c.name;
    }
    EXPECT_TRUE(m_boxes.Seen().empty());
}

}  // namespace
