/*
 * Checks CListBinary itself: how keys and clicks move its cursor and change its bytes, which texts
 * its cells give, and what it paints. The fixture shows a list of two rows and prepares 20 bytes,
 * which a test loads with SetData and reads back through Data(). Row 0 and column 0 of the grid
 * hold labels, so CellOf turns a byte index into a cell shifted by one each way. The count of held
 * bytes and the valid count are set separately, and tests vary the one without the other. Painting
 * is checked by sampling single pixels of a grabbed image.
 */
#include <QApplication>
#include <QImage>
#include <QTest>
#include <array>
#include <memory>
#include <vector>

#include "ui/framework/lists/CListBinary.h"
#include "ui/kit/GuiTest.h"
#include "ui/kit/WaitUntil.h"

namespace {

constexpr int kHeld = 20;
// The background expected in a cell whose byte is within the valid count.
const QColor kWhite(Qt::white);

struct Key {
    int key;
    Qt::KeyboardModifiers modifiers = Qt::NoModifier;
};

struct KeyCase {
    const char* name;
    int cursor;
    std::vector<Key> keys;
    // Here -1 means that no cursor is left, as after typing over the last byte.
    int expectedCursor;
    int changedByte;  // -1: no byte changes
    // Not looked at when changedByte is -1.
    uint8_t expectedValue;
    uint16_t validCount = kHeld;
    bool readOnly = false;
};

class ListBinaryTest : public GuiTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        list = std::make_unique<CListBinary>();
        list->SetRowCount(2);
        list->resize(19 * 30 + 4, 3 * 24 + 4);
        list->show();
        QApplication::processEvents();
        list->InitLayout(0, QStringLiteral("Input"));
        list->FitColumnsToWidth();
        list->SetRowHeight(24);
        // Only prepared here; a test hands the bytes to the list itself, as some load other data.
        for (int i = 0; i < kHeld; ++i) held[i] = static_cast<uint8_t>(0x10 + i);
    }
    void TearDown() override {
        list->hide();
        GuiTest::TearDown();
    }
    // GetData gets no buffer size, so the buffer must have room for the full capacity. It starts
    // zeroed, so places GetData leaves alone read as 0.
    std::array<uint8_t, CListBinary::kCapacity> Data() {
        std::array<uint8_t, CListBinary::kCapacity> out{};
        list->GetData(out.data());
        return out;
    }
    // Byte 18 is at row 18 / 16 + 1 = 2 and column 18 % 16 + 1 = 3.
    QRect CellOf(int index) { return list->GetCellRect(index / 16 + 1, index % 16 + 1); }

    std::unique_ptr<CListBinary> list;
    std::array<uint8_t, kHeld> held{};
};

TEST_F(ListBinaryTest, KeysByTable) {
    // Moves past an end are held at that end: Up from byte 9 would be -7 and gives 0, and Down
    // from 17 would be 33 and gives 19, the last held byte. Enter depends on the valid count: from
    // byte 2 it goes down to 18 with 16 valid bytes, but right to 3 with 15. Without a cursor
    // digits are dropped, and the first move only puts the cursor on byte 0.
    const KeyCase cases[] = {
        {"two digits store and move", 5, {{Qt::Key_3}, {Qt::Key_F}}, 6, 5, 0x3F},
        {"one digit stored on Right", 5, {{Qt::Key_7}, {Qt::Key_Right}}, 6, 5, 0x07},
        {"last byte leaves no cursor", 19, {{Qt::Key_1}, {Qt::Key_2}}, -1, 19, 0x12},
        {"Up from byte 0", 0, {{Qt::Key_Up}}, 0, -1, 0},
        {"Up from byte 9", 9, {{Qt::Key_Up}}, 0, -1, 0},
        {"Up from byte 16", 16, {{Qt::Key_Up}}, 0, -1, 0},
        {"Up from byte 17", 17, {{Qt::Key_Up}}, 1, -1, 0},
        {"Down from byte 2", 2, {{Qt::Key_Down}}, 18, -1, 0},
        {"Down from the last row", 17, {{Qt::Key_Down}}, 19, -1, 0},
        {"Left from byte 0", 0, {{Qt::Key_Left}}, 0, -1, 0},
        {"Right from the last byte", 19, {{Qt::Key_Right}}, 19, -1, 0},
        {"Enter as Down", 2, {{Qt::Key_Return}}, 18, -1, 0, 16},
        {"Enter as Right", 2, {{Qt::Key_Return}}, 3, -1, 0, 15},
        {"Backspace clears", 4, {{Qt::Key_Backspace}}, 4, 4, 0},
        {"Delete clears", 4, {{Qt::Key_Delete}}, 4, 4, 0},
        {"number pad digits",
         8,
         {{Qt::Key_4, Qt::KeypadModifier}, {Qt::Key_2, Qt::KeypadModifier}},
         9,
         8,
         0x42},
        {"other keys do nothing", 8, {{Qt::Key_G}, {Qt::Key_Space}}, 8, -1, 0},
        {"read-only moves but takes no digit", 5, {{Qt::Key_3}, {Qt::Key_F}, {Qt::Key_Down}}, 19, -1, 0, kHeld, true},
        {"no cursor takes no digit, a move starts at byte 0", -1, {{Qt::Key_3}, {Qt::Key_F}, {Qt::Key_Down}}, 0, -1, 0},
        {"End to the last byte", 3, {{Qt::Key_End}}, 19, -1, 0},
        {"Home to byte 0", 17, {{Qt::Key_Home}}, 0, -1, 0},
    };
    for (const KeyCase& c : cases) {
        // The cases share one list, so bytes, valid count, read-only state and cursor are set anew
        // before each.
        list->SetValidCount(0);
        list->SetData(held.data(), kHeld);
        list->SetValidCount(c.validCount);
        list->SetReadOnly(c.readOnly);
        list->SetCurCell(c.cursor);
        for (const Key& key : c.keys)
            QTest::keyClick(list.get(), static_cast<Qt::Key>(key.key), key.modifiers);
        EXPECT_EQ(list->GetCurCell(), c.expectedCursor) << c.name;
        const auto data = Data();
        // Compares all held bytes and not just the changed one, so a digit stored in the wrong
        // place is found.
        for (int i = 0; i < kHeld; ++i) {
            const uint8_t expected = i == c.changedByte ? c.expectedValue : held[i];
            EXPECT_EQ(data[i], expected) << c.name << " byte " << i;
        }
    }
}

TEST_F(ListBinaryTest, APendingDigitShowsBlankAndDigit) {
    list->SetData(held.data(), kHeld);
    list->SetCurCell(5);
    QTest::keyClick(list.get(), Qt::Key_7);
    // Byte 5 is in column 6 of the first byte row. Its data stays as it was until a second digit
    // or a move stores the pending one.
    EXPECT_EQ(list->GetCellText(1, 6), QStringLiteral(" 7"));
    EXPECT_EQ(Data()[5], held[5]);
}

TEST_F(ListBinaryTest, ClicksOnLabelsOrPastTheHeldBytesClearTheCursor) {
    list->SetData(held.data(), kHeld);
    ASSERT_TRUE(WaitUntilExposed(list.get()));
    // A cursor has to be there first, or the -1 after the next click would prove nothing; the
    // later pairs of clicks do the same.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, CellOf(18).center());
    EXPECT_EQ(list->GetCurCell(), 18);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->GetCellRect(1, 0).center());
    EXPECT_EQ(list->GetCurCell(), -1);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, CellOf(3).center());
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->GetCellRect(0, 4).center());
    EXPECT_EQ(list->GetCurCell(), -1);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, CellOf(3).center());
    // Byte 25 has a cell in the two rows, but only bytes 0 to 19 are held.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, CellOf(25).center());
    EXPECT_EQ(list->GetCurCell(), -1);
}

TEST_F(ListBinaryTest, CellTextsByFormatAndLabels) {
    // One value tells the formats apart: FF in hexadecimal, 255 in decimal and the character
    // U+00FF. Format 4 gives an empty text.
    const uint8_t byte = 0xFF;
    list->SetData(&byte, 1);
    const struct {
        int format;
        QString text;
    } cases[] = {
        {1, QStringLiteral("FF")}, {2, QStringLiteral("255")}, {3, QString(QChar(0xFF))}, {4, QString()}};
    for (const auto& c : cases) {
        list->SetDisplayFormat(c.format);
        EXPECT_EQ(list->GetCellText(1, 1), c.text) << c.format;
    }
    EXPECT_EQ(list->GetCellText(0, 0), QStringLiteral("Input"));
    EXPECT_EQ(list->GetCellText(0, 16), QStringLiteral("+F"));
    // Row labels are hexadecimal offsets, so the second byte row starts at +10, which is 16. It
    // has its label although one byte is held.
    EXPECT_EQ(list->GetCellText(2, 0), QStringLiteral("+10"));
}

TEST_F(ListBinaryTest, BytesPastTheHeldOnesAreEmptyAndGreyPastTheValidCount) {
    list->SetData(held.data(), kHeld);
    // The texts are already empty before a valid count is set here.
    for (int i = kHeld; i < 32; ++i) EXPECT_EQ(list->GetCellText(i / 16 + 1, i % 16 + 1), QString()) << i;
    list->SetValidCount(kHeld);
    const QImage image = list->viewport()->grab().toImage();
    for (int i = kHeld; i < 32; ++i) {
        const QRect cell = CellOf(i);
        // The point lies near the cell's corner, clear of centred text. Cell coordinates fit the
        // image while one widget pixel is one image pixel.
        EXPECT_EQ(QColor(image.pixel(cell.left() + 4, cell.top() + 5)), CListBinary::kBeyondValid) << i;
    }
    const QRect last = CellOf(kHeld - 1);
    EXPECT_EQ(QColor(image.pixel(last.left() + 4, last.top() + 5)), kWhite);
}

TEST_F(ListBinaryTest, MarkedRangeIsOneFrameAcrossTwoRows) {
    list->SetData(held.data(), kHeld);
    // Both ends belong to the range: bytes 14 and 15 end the first row, and 16 to 18 begin the
    // second.
    list->SetMarkedRange(14, 18);
    const QImage image = list->viewport()->grab().toImage();
    const QColor blue = CListBinary::kRangeFrame;
    // A negative offset counts back from the right or bottom edge. QRect::right() is the last
    // pixel inside, hence the + 1: in a cell covering 0 to 29, -2 gives pixel 28.
    auto at = [&](int index, int dx, int dy) {
        const QRect cell = CellOf(index);
        return QColor(image.pixel(dx >= 0 ? cell.left() + dx : cell.right() + 1 + dx,
                                  dy >= 0 ? cell.top() + dy : cell.bottom() + 1 + dy));
    };
    // Half the height keeps the samples for the side edges away from the top and bottom bars.
    const int middle = CellOf(14).height() / 2;
    EXPECT_EQ(at(14, 1, middle), blue);   // left edge of the first cell
    EXPECT_NE(at(15, 1, middle), blue);   // no left edge inside the range
    EXPECT_NE(at(16, 1, middle), blue);   // nor where it continues on the next row
    EXPECT_EQ(at(18, -2, middle), blue);  // right edge of the last cell
    EXPECT_NE(at(17, -2, middle), blue);
    for (int i = 14; i <= 18; ++i) {
        EXPECT_EQ(at(i, 6, 0), blue) << i;   // top bar
        EXPECT_EQ(at(i, 6, -2), blue) << i;  // bottom bar
    }
    EXPECT_NE(at(13, 6, 0), blue);
    EXPECT_NE(at(19, 6, 0), blue);
}

TEST_F(ListBinaryTest, SetDataKeepsAtMost512Bytes) {
    std::vector<uint8_t> bytes(600);
    // The cast keeps the low byte, so 37 * 7 = 259 becomes 3. Neighbouring bytes differ, so data
    // shifted by one place would not match.
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<uint8_t>(i * 7);
    list->SetData(bytes.data(), static_cast<int>(bytes.size()));
    std::array<uint8_t, CListBinary::kCapacity> out{};
    ASSERT_EQ(list->GetData(out.data()), 512);
    EXPECT_TRUE(std::equal(out.begin(), out.end(), bytes.begin()));
    // The cursor reaches the last byte kept.
    list->SetCurCell(511);
    EXPECT_EQ(list->GetCurCell(), 511);
}

}  // namespace
