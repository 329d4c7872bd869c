/*
 * Builds the device overview page on a simulated IO-Link station and checks the cells and pixels
 * it shows. Open loads a device file into the station, lets the hub hold a product id if one is
 * given, and then creates the page inside a shared host widget. The tests read the result back
 * through the list cells and through grabs of the picture frames. Expected values come from
 * literals, from the loaded document or from the picture file. A test that opens a second device
 * destroys the first page beforehand.
 */
#include <QApplication>
#include <QFile>
#include <QImage>
#include <QTest>
#include <memory>

#include "DerivedIodd.h"
#include "IolinkStation.h"
#include "ui/framework/lists/CListCtrl_Base.h"
#include "ui/iolink/device/DeviceCommon.h"
#include "ui/kit/CFakeFolderOpener.h"
#include "ui/kit/CPausedTimersScope.h"
#include "ui/kit/GuiTest.h"

namespace {

std::string Example08() {
    return SharedIodd("community-examples/IO-Link-08-ConnectionVariants-20211215-IODD1.1.xml");
}

class DeviceOverviewTest : public GuiTest {
protected:
    // Declared first, so it is constructed before the station, host and page below and outlives
    // them.
    CPausedTimersScope pausedTimers;
    void SetUp() override {
        GuiTest::SetUp();
        host = std::make_unique<QWidget>();
        // Open stretches the page over this rectangle, so the size here decides how large the
        // grabbed picture frames are.
        host->resize(760, 620);
    }
    void TearDown() override {
        // The page's window was created with the host as its parent, so the page goes first, while
        // the host still exists.
        page.reset();
        host->hide();
        GuiTest::TearDown();
    }
    // The device's V_ProductID as the hub holds it after a read.
    void HoldProductId(uint8_t port, const std::string& productId) {
        ASSERT_TRUE(station.Register(port, "V_ProductID"));
        IsduItemInfo info;
        // The document supplies the ISDU index and the declared length of the variable. The reply
        // must come from the loaded file's description, so LoadDevice has to run before this.
        station.documents[port]->GetVariableSize("V_ProductID", std::string(), info);
        std::vector<uint8_t> bytes(productId.begin(), productId.end());
        // The reply has the full declared length: a shorter id is filled up with zero octets, a
        // longer one would be cut.
        bytes.resize(info.byteLength, 0);
        ASSERT_TRUE(station.ReplyRead(port, info.index, bytes));
    }
    // A device file of another product id length goes on a port of its own: the hub keeps the
    // length a port's V_ProductID was first registered with.
    void Open(const std::string& path, const std::string& productId = std::string(), uint8_t port = 0) {
        ASSERT_TRUE(station.LoadDevice(port, path)) << path;
        // The id is delivered before the page exists, because no test asks the page for a refresh
        // afterwards.
        if (!productId.empty()) HoldProductId(port, productId);
        page = std::make_unique<DeviceCommon>(nullptr);
        page->SetIoddDocuments(station.Documents(), 8);
        page->SetDataIF(&station.hub);
        page->SetUnit(IolinkStation::kUnitWord, IolinkStation::kUnit);
        page->SetPort(port);
        ASSERT_TRUE(page->CreateWindow(host.get()));
        page->Window()->setGeometry(host->rect());
        host->show();
        page->Window()->show();
        // Handles the pending show and resize events, so that cell positions and frame grabs are
        // taken from a page that is laid out.
        QApplication::processEvents();
    }
    QString Text(int listId, int row, int column) { return page->List(listId)->GetItemText(row, column); }
    QImage Frame(int frameId) { return page->GetDlgItem(frameId)->grab().toImage(); }
    // The no-image face: grey at the corner and a dark text in the middle.
    bool ShowsNoImage(int frameId) {
        const QImage image = Frame(frameId);
        if (QColor(image.pixel(1, 1)) != DeviceCommon::kNoImageColour) return false;
        // The text's strokes cover only some pixels, so the whole middle row is searched for one
        // dark pixel. Lightness runs from 0 to 255; a plain grey face without text ends in false.
        for (int x = 0; x < image.width(); ++x)
            if (QColor(image.pixel(x, image.height() / 2)).lightness() < 80) return true;
        return false;
    }
    // Looks at every third pixel in both directions, one in nine, and gives up at the first that
    // is not pure opaque white.
    bool IsBlank(int frameId) {
        const QImage image = Frame(frameId);
        for (int y = 0; y < image.height(); y += 3)
            for (int x = 0; x < image.width(); x += 3)
                if (image.pixel(x, y) != QColor(Qt::white).rgb()) return false;
        return true;
    }
    // Counts from the top and stops at the first row whose first cell is empty or a single space,
    // which is what an unused row holds. Rows below a gap are not counted, so a count of 10 also
    // shows that the rows are packed.
    int FilledRows(int listId) {
        int rows = 0;
        while (rows < page->List(listId)->GetItemCount() && Text(listId, rows, 0) != QStringLiteral(" ") &&
               !Text(listId, rows, 0).isEmpty())
            ++rows;
        return rows;
    }

    IolinkStation station;
    std::unique_ptr<QWidget> host;
    std::unique_ptr<DeviceCommon> page;
    DerivedIodd derived;
};

TEST_F(DeviceOverviewTest, IdentificationAndFileRowsOfExample09) {
    Open(Example09(), "ioddsample09");
    EXPECT_EQ(FilledRows(DeviceCommon::kIdentificationList), 10);
    for (int row = 0; row < 10; ++row) EXPECT_EQ(Text(DeviceCommon::kIdentificationList, row, 0), QString::number(row + 1));
    QStringList details;
    for (int row = 0; row < 10; ++row) details << Text(DeviceCommon::kIdentificationList, row, 2);
    EXPECT_TRUE(details.contains(QStringLiteral("IO-Link Community")));
    // The file's text ids begin with "T_", as T_VendorUrl does, so such a detail would be an id
    // shown in place of its text.
    for (const QString& detail : details) EXPECT_FALSE(detail.startsWith(QStringLiteral("T_"))) << detail.toStdString();
    const IoddFileInfo file = station.documents[0]->GetFilePath();
    const QStringList keys{"IODD", "Revision", "Date"};
    const QStringList values{QString::fromStdString(file.filePath), QString::fromStdString(file.version),
                             QString::fromStdString(file.releaseDate)};
    for (int row = 0; row < 3; ++row) {
        EXPECT_EQ(Text(DeviceCommon::kIoddFileList, row, 0), keys[row]);
        EXPECT_EQ(Text(DeviceCommon::kIoddFileList, row, 1), values[row]);
    }
    // The loop above compares the list with the document and would also pass if both were empty,
    // so the document's own values are checked too.
    EXPECT_EQ(values[0], QString::fromStdString(Example09()));
    EXPECT_FALSE(values[1].isEmpty());
    EXPECT_FALSE(values[2].isEmpty());
}

TEST_F(DeviceOverviewTest, AnIdentityWithoutVendorUrlKeepsItsRowEmpty) {
    const std::string path = derived.Make(Example09(), "no-url.xml", {{"<VendorUrl textId=\"T_VendorUrl\"/>", ""}});
    ASSERT_FALSE(path.empty());
    Open(path, "ioddsample09");
    IoddInfoItem url;
    // The item is still found without its element and supplies the caption. The row is looked up
    // by that caption; if none matches, row stays -1 and the assertion below fails.
    ASSERT_TRUE(station.documents[0]->GetInfoItem("VendorUrl", url));
    int row = -1;
    for (int i = 0; i < 10; ++i)
        if (Text(DeviceCommon::kIdentificationList, i, 1) == QString::fromStdString(url.caption)) row = i;
    ASSERT_EQ(row, 4);
    EXPECT_EQ(Text(DeviceCommon::kIdentificationList, row, 2), QString());
    // The row still counts as filled because its first cell holds the row number; only the detail
    // in column 2 is empty.
    EXPECT_EQ(FilledRows(DeviceCommon::kIdentificationList), 10);
}

// The rows are the keys found among the identity items or the variant's, packed from the top.
TEST_F(DeviceOverviewTest, AVariantWithoutDescriptionPacksItsRowsFromTheTop) {
    DerivedIodd derived;
    const std::string path = derived.Make(SharedIodd("devices/ifm-000317-20170707-IODD1.0.1.xml"), "nodescr.xml",
                                          {{"<ProductText textId=\"TI_ProductDescr0\" />", ""}});
    ASSERT_FALSE(path.empty());
    Open(path, "IF6123");
    int found = 0;
    // The expected count is taken from the document instead of being fixed. A key present both
    // among the identity items and in the variant counts once.
    for (const char* key : IoddDocument::kIdentificationKeys) {
        IoddInfoItem item;
        if (station.documents[0]->GetInfoItem(key, item) ||
            station.documents[0]->GetVariantInfoItem("IF6123", key, item))
            ++found;
    }
    IoddInfoItem description;
    EXPECT_FALSE(station.documents[0]->GetVariantInfoItem("IF6123", "Description", description));
    // Guards the premise of the test: with all ten keys found, row 9 would be in use and the check
    // for an unused row below would mean nothing.
    ASSERT_LT(found, 10);
    EXPECT_EQ(FilledRows(DeviceCommon::kIdentificationList), found);
    EXPECT_EQ(Text(DeviceCommon::kIdentificationList, found - 1, 0), QString::number(found));
    EXPECT_EQ(Text(DeviceCommon::kIdentificationList, 9, 0), QStringLiteral(" "));
    EXPECT_EQ(Text(DeviceCommon::kIdentificationList, 7, 2), QStringLiteral("IF6123"));
}

// IODD 1.0.1 variants carry their texts as ProductName and ProductText: the page shows them in the
// variant's Name and Description rows, below the product id the device sent.
TEST_F(DeviceOverviewTest, Iodd101VariantsShowTheirProductNameAndText) {
    const struct {
        const char* file;
        const char* productId;
        const char* name;
        const char* text;
    } cases[] = {
        {"devices/ifm-000317-20170707-IODD1.0.1.xml", "IF6123", "IF6123", "Inductive sensor"},
        {"devices/Siemens-SIRIUS-3SU1-4DI4DQ-20160602-IODD1.0.1.xml", "3SU1400-2HM10-6AA0",
         "SIRIUS ACT Electronic Module 4DI/4DQ for IO-Link",
         "4x digital input, 4x digital output, locked variant, for base mounting in enclosures"},
    };
    uint8_t port = 0;
    for (const auto& test : cases) {
        SCOPED_TRACE(test.file);
        // Without this the former page would still stand on the host while Open loads the next
        // file, as Open replaces it only after loading.
        page.reset();
        Open(SharedIodd(test.file), test.productId, port++);
        ASSERT_EQ(FilledRows(DeviceCommon::kIdentificationList), 10);
        const QStringList captions{"Product ID", "Name", "Description"};
        const QStringList values{test.productId, test.name, test.text};
        // The last three of the ten rows belong to the variant, hence the offset of 7: row 8 is
        // compared with captions[1], "Name".
        for (int row = 7; row < 10; ++row) {
            EXPECT_EQ(Text(DeviceCommon::kIdentificationList, row, 1), captions[row - 7]);
            EXPECT_EQ(Text(DeviceCommon::kIdentificationList, row, 2), values[row - 7]);
        }
    }
}

// One file describes several variants, and the product id alone selects what is shown: the id
// ending in d gives five wires and no picture, the one ending in b four wires and a picture.
TEST_F(DeviceOverviewTest, WiresAndPicturesFollowTheProductId) {
    Open(Example08(), "ioddsample08d");
    const QStringList colours{"BN", "WH", "BU", "BK", "GY"};
    EXPECT_EQ(FilledRows(DeviceCommon::kConnectionList), 5);
    for (int row = 0; row < 5; ++row) {
        SCOPED_TRACE(row);
        EXPECT_EQ(Text(DeviceCommon::kConnectionList, row, 0), QString::number(row + 1));
        EXPECT_EQ(Text(DeviceCommon::kConnectionList, row, 3), colours[row]);
        EXPECT_FALSE(Text(DeviceCommon::kConnectionList, row, 2).isEmpty());
    }
    EXPECT_TRUE(ShowsNoImage(DeviceCommon::kConnectionPicture));

    page.reset();
    // Port 0 can be used again because the file is the same, so the length registered for
    // V_ProductID still fits.
    Open(Example08(), "ioddsample08b");
    EXPECT_EQ(FilledRows(DeviceCommon::kConnectionList), 4);
    const QImage frame = Frame(DeviceCommon::kConnectionPicture);
    const QImage picture(QString::fromStdString(SharedIodd("community-examples/IO-Link-Connection-M8-4pole-con-pic.png")));
    const QRect placed = DeviceCommon::PictureRect(frame.width(), frame.height(), picture.width(), picture.height());
    ASSERT_FALSE(placed.isEmpty());
    // The aspect ratio is ignored so that the copy has exactly the size of the placed rectangle,
    // and pixel (x, y) of it corresponds to the frame pixel at the rectangle's left + x and top +
    // y.
    const QImage scaled = picture.scaled(placed.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    EXPECT_NE(QColor(frame.pixel(1, 1)), DeviceCommon::kNoImageColour);
    // The drawn picture matches the file scaled into the placed rectangle, on average.
    long difference = 0;
    for (int y = 0; y < placed.height(); ++y)
        for (int x = 0; x < placed.width(); ++x)
            difference += std::abs(qGray(frame.pixel(placed.left() + x, placed.top() + y)) - qGray(scaled.pixel(x, y)));
    // The bound is a mean grey difference on a scale of 0 to 255, which leaves room for small
    // differences in smoothing.
    EXPECT_LT(difference / (placed.width() * placed.height()), 12);
}

TEST_F(DeviceOverviewTest, PicturesAreScaledByTheSmallerRatioAndCentred) {
    struct Case {
        int width, height, w0, h0;
        QRect placed;
    };
    // In the first case the ratios are 168/48 = 3.5 and 95/48 = 1.98; the smaller gives 95 x 95,
    // and (168 - 95) / 2 is cut to 36. In the last, 168/160 = 1.05 gives a height of 94.5, cut to
    // 94, with the spare pixel leaving top at 0.
    const std::vector<Case> cases{{168, 95, 48, 48, {36, 0, 95, 95}},
                                  {168, 168, 320, 320, {0, 0, 168, 168}},
                                  {101, 50, 10, 10, {25, 0, 50, 50}},
                                  {168, 95, 160, 90, {0, 0, 168, 94}}};
    for (const Case& test : cases)
        EXPECT_EQ(DeviceCommon::PictureRect(test.width, test.height, test.w0, test.h0), test.placed);
}

TEST_F(DeviceOverviewTest, APictureThatDoesNotDecodeLeavesItsFrameEmpty) {
    // An empty edit list makes a plain copy. Its folder holds no pictures except the logo written
    // next, which must be there before Open builds the page.
    const std::string path = derived.Make(Example09(), "logo.xml", {});
    QFile logo(QString::fromStdString(derived.Folder() + "/IO-Link-logo.png"));
    ASSERT_TRUE(logo.open(QIODevice::WriteOnly));
    logo.write("not a picture");
    logo.close();
    Open(path);
    // The two outcomes differ: a logo file that exists but can't be decoded leaves plain white,
    // while the device picture frame shows the no-image face.
    EXPECT_TRUE(IsBlank(DeviceCommon::kVendorLogo));
    EXPECT_TRUE(ShowsNoImage(DeviceCommon::kDevicePicture));
}

TEST_F(DeviceOverviewTest, ADoubleClickOnTheFileListHandsThePathOnAsOneArgument) {
    CFakeFolderOpener opener;
    // A shell would give the quote and the semicolon a meaning of their own, so receiving the path
    // unchanged shows that it was not split or unquoted.
    const std::string path = derived.Make(Example09(), "we\"ird;name.xml", {});
    Open(path);
    CListCtrl_Base* list = page->List(DeviceCommon::kIoddFileList);
    // The clicks hit the Date value and the IODD key, and both hand on the file path, so neither
    // the row nor the column clicked matters.
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, list->GetCellRect(2, 1).center());
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, list->GetCellRect(0, 0).center());
    EXPECT_EQ(opener.Paths(), (QStringList{QString::fromStdString(path), QString::fromStdString(path)}));
}

TEST_F(DeviceOverviewTest, APortWithoutIoddShowsNoImageAndOpensNothing) {
    CFakeFolderOpener opener;
    // The page is set up by hand because Open insists on loading a file. Port 6 is within the 8
    // documents handed over, but no device was loaded there.
    page = std::make_unique<DeviceCommon>(nullptr);
    page->SetIoddDocuments(station.Documents(), 8);
    page->SetDataIF(&station.hub);
    page->SetPort(6);
    ASSERT_TRUE(page->CreateWindow(host.get()));
    page->Window()->setGeometry(host->rect());
    host->show();
    page->Window()->show();
    QApplication::processEvents();
    for (int frame : {DeviceCommon::kVendorLogo, DeviceCommon::kDevicePicture, DeviceCommon::kConnectionPicture})
        EXPECT_TRUE(ShowsNoImage(frame)) << frame;
    CListCtrl_Base* list = page->List(DeviceCommon::kIoddFileList);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, list->GetCellRect(0, 1).center());
    EXPECT_TRUE(opener.Paths().isEmpty());
    EXPECT_EQ(FilledRows(DeviceCommon::kIdentificationList), 0);
}

}  // namespace
