#include <QComboBox>
#include <QPushButton>
#include <string>

#include "ui/dialogs/SoftSetFixture.h"
#include "ui/framework/CCloseUpComboBox.h"
#include "ui/kit/CDrawnTexts.h"
#include "ui/kit/UserChoice.h"

namespace {

const QChar kEllipsis(0x2026);

class SoftSetLayoutTest : public SoftSetFixture {
protected:
    // The chosen port's name drawn whole in the closed list (not cut short, not clipped), and
    // the Connect button beside it, inside the window.
    static void ExpectPortRowWhole(CSoftSet& dialog, const std::string& when) {
        QComboBox* list = dialog.PortList();
        CDrawnTexts drawn(list->size());
        drawn.Render(*list);
        const CDrawnTexts::Text* name = drawn.Find(list->currentText());
        ASSERT_NE(name, nullptr) << when << ": " << list->currentText().toStdString();
        EXPECT_FALSE(name->text.endsWith(kEllipsis)) << when;
        const qreal end = name->position.x() + name->width;
        EXPECT_LE(end, list->width()) << when;
        if (!name->clip.isNull()) {
            EXPECT_LE(end, name->clip.right() + 1) << when << ": clipped";
        }
        const QPushButton* connect = dialog.ConnectButton();
        EXPECT_GE(connect->x(), list->geometry().right()) << when << ": the button covers the list";
        EXPECT_LE(connect->geometry().right(), dialog.Window()->width()) << when;
    }
};

// The station's own port names run long ("KS-EC (/dev/ttyACM0) KS ... EtherCAT"); the dialog
// opens wide enough to show the chosen one whole in the closed list, in every language.
TEST_F(SoftSetLayoutTest, TheChosenPortNameShowsWholeInTheClosedListInEveryLanguage) {
    AddStationPort("ttyACM0");
    m_tree.AddUsbTty("ttyACM1", "3a7f", "0001", "0000", "KSV_STATION_PORT on a long USB hub cable");
    Run([&] {
        ASSERT_EQ(m_dialog.PortList()->count(), 2);
        ExpectPortRowWhole(m_dialog, "opening, English");
        ChooseItemByClickAt(m_dialog.PortList(), 1 - m_dialog.PortList()->currentIndex());
        ExpectPortRowWhole(m_dialog, "the other port, English");
        for (int language : {1, 2}) {
            ChooseItemByClickAt(m_dialog.LanguageList(), language);
            ExpectPortRowWhole(m_dialog, "language " + std::to_string(language));
        }
        ChooseItemByClickAt(m_dialog.LanguageList(), 0);
        Close();
    });
}

}  // namespace
