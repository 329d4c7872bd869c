/*
 * Builds the overview page from three lists, their captions and three picture frames, and fills it
 * from the IODD document of the page's port. OnInitDialog creates the controls once, OnSize lays
 * them out, and UpdateView writes the list rows when a document is there. The pictures take
 * another path: an event hook watches the frames, and each paint looks up the picture file and
 * draws it. Every control is reached through its id, so it has to be registered before the other
 * methods use it.
 */
#include "ui/iolink/device/DeviceCommon.h"

#include <QEvent>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <array>

#include "iodd/IoddDocument.h"
#include "ui/framework/CFontHelper.h"
#include "ui/framework/FolderOpenerIF.h"
#include "ui/framework/lists/CEventHook.h"
#include "ui/framework/lists/CListCtrl_Base.h"
#include "ui/framework/lists/CListHeadr.h"
#include "ui/texts/LoadStringById.h"

namespace {

constexpr unsigned kNumberText = 564;
constexpr unsigned kItemText = 399;
constexpr unsigned kDetailsText = 242;
constexpr unsigned kNameText = 565;
constexpr unsigned kFunctionText = 566;
constexpr unsigned kColorText = 567;
constexpr unsigned kOverviewText = 563;
constexpr unsigned kConnectorText = 232;
constexpr int kNoImageHeight = 15;
constexpr int kMargin = 8;
constexpr int kCaptionHeight = 20;
constexpr int kLogoWidth = 168;
constexpr int kLogoHeight = 95;
constexpr int kPictureSize = 168;
constexpr int kListRowHeight = 22;

// The title is kept as a string id and not as text, so that Columns loads it anew, in the language
// current at the time of the call.
struct ColumnText {
    double width;
    unsigned textId;
};

constexpr std::array<ColumnText, 3> kIdentificationColumns{{{0.1, kNumberText}, {0.3, kItemText}, {0.5, kDetailsText}}};
constexpr std::array<ColumnText, 2> kIoddFileColumns{{{0.2, kItemText}, {0.7, kDetailsText}}};
constexpr std::array<ColumnText, 4> kConnectionColumns{
    {{0.1, kNumberText}, {0.3, kNameText}, {0.2, kFunctionText}, {0.2, kColorText}}};

QString Text(unsigned id) {
    QString text;
    return LoadStringById(text, id);
}

// Builds the column definitions in table order. SetupColumns and SetColumnTitles are both fed from
// the same table, so titles and columns cannot get out of step.
template <size_t N>
std::vector<ListColumnDef> Columns(const std::array<ColumnText, N>& table) {
    std::vector<ListColumnDef> columns;
    for (const ColumnText& column : table) columns.emplace_back(column.width, Text(column.textId));
    return columns;
}

// A list's height for its header and rows, without a scroll bar.
int ListHeight(const CListCtrl_Base& list, int rows) {
    // Ten rows of 22 pixels give 220, to which come the header, the frame's upper and lower edge
    // and 2 pixels to spare.
    return list.Header()->sizeHint().height() + rows * list.RowHeight() + 2 * list.frameWidth() + 2;
}

}  // namespace

DeviceCommon::DeviceCommon(CTmplDlg* parent) : CIolinkDlgTmpTab(kTemplateId, parent) {}

DeviceCommon::~DeviceCommon() {
    // The hook's callback holds this, so the hook goes first and no paint event reaches the page
    // while its window is taken down. The QPointer is null if the hook is already gone, and
    // deleting null does nothing.
    delete m_pHook.data();
    // Done here and not left to a base destructor, where virtual calls would no longer reach this
    // class.
    DestroyWindow();
}

bool DeviceCommon::OnInitDialog() {
    CIolinkDlgTmpTab::OnInitDialog();
    m_pHook = new CEventHook(Window(), [this](QObject* watched, QEvent* event) { return HandleEvent(watched, event); });
    const std::array<std::pair<int, int>, 3> lists{{{kIdentificationList, kIdentificationRows},
                                                    {kIoddFileList, kIoddFileRows},
                                                    {kConnectionList, kConnectionRows}}};
    for (const auto& [id, rows] : lists) {
        auto* list = new CListCtrl_Base(Window());
        RegisterControl(id, list);
        list->InitStyle();
        list->SetRowHeight(kListRowHeight);
    }
    // The three vectors have to outlive the SetupColumns calls below, which receive plain pointers
    // into them.
    const std::vector<ListColumnDef> identification = Columns(kIdentificationColumns);
    const std::vector<ListColumnDef> ioddFile = Columns(kIoddFileColumns);
    const std::vector<ListColumnDef> connection = Columns(kConnectionColumns);
    List(kIdentificationList)->SetupColumns(identification.data(), static_cast<int>(identification.size()));
    List(kIdentificationList)->SetItemCountTo(kIdentificationRows);
    List(kIoddFileList)->SetupColumns(ioddFile.data(), static_cast<int>(ioddFile.size()));
    List(kIoddFileList)->SetItemCountTo(kIoddFileRows);
    List(kConnectionList)->SetupColumns(connection.data(), static_cast<int>(connection.size()));
    List(kConnectionList)->SetItemCountTo(kConnectionRows);
    for (int id : {kVendorLogo, kDevicePicture, kConnectionPicture}) {
        auto* frame = new QWidget(Window());
        RegisterControl(id, frame);
        // Only the picture frames are watched, so HandleEvent never has to tell them from lists or
        // captions.
        m_pHook->Watch(frame);
    }
    RegisterControl(kOverviewCaption, new QLabel(Window()));
    RegisterControl(kConnectorCaption, new QLabel(Window()));
    // The file list's caption is the same in every language.
    RegisterControl(kIoddFileCaption, new QLabel(QStringLiteral("IO-Link Device Discription"), Window()));
    // The hook is the context object of this connection: when it is deleted, the connection ends
    // with it, and the lambda cannot run on a page that is being destroyed.
    QObject::connect(List(kIoddFileList), &CListCtrl_Base::itemDoubleClicked, m_pHook,
                     [this](int, int, const QPoint&) { OpenIoddFolder(); });
    // Comes last because SetTexts uses the captions and lists without a null check; it also gives
    // the two empty captions their first text.
    SetTexts();
    return true;
}

// Gives null for an id that has no control or whose control is not a list; callers that can run
// before OnInitDialog rely on this.
CListCtrl_Base* DeviceCommon::List(int controlId) const {
    return dynamic_cast<CListCtrl_Base*>(GetDlgItem(controlId));
}

// Of the three lists only the IODD file list counts, the one that reacts to a double click. The
// null test keeps a null control from matching a lookup that finds nothing.
bool DeviceCommon::IsOwnControl(QWidget* control) {
    return control != nullptr && control == GetDlgItem(kIoddFileList);
}

void DeviceCommon::SetTexts() {
    if (!HasWindow()) return;
    static_cast<QLabel*>(GetDlgItem(kOverviewCaption))->setText(Text(kOverviewText));
    static_cast<QLabel*>(GetDlgItem(kConnectorCaption))->setText(Text(kConnectorText));
    // The temporary vector lives until the end of the statement, so the pointer from data() is
    // valid for the whole call. No count is passed: the vector must have an entry for each column
    // set up.
    List(kIdentificationList)->SetColumnTitles(Columns(kIdentificationColumns).data());
    List(kIoddFileList)->SetColumnTitles(Columns(kIoddFileColumns).data());
    List(kConnectionList)->SetColumnTitles(Columns(kConnectionColumns).data());
}

void DeviceCommon::ResizeLists() {
    for (int id : {kIdentificationList, kIoddFileList, kConnectionList})
        if (CListCtrl_Base* list = List(id)) list->FitColumnWidths();
}

// The lists on the left, one above the other under their captions; the three pictures on the right.
void DeviceCommon::OnShowWindow(bool shown) {
    if (shown) ResizeLists();
    CIolinkDlgTmpTab::OnShowWindow(shown);
}

void DeviceCommon::OnSize(int width, int pageHeight) {
    // OnInitDialog creates all controls together, so one missing list means that there is nothing
    // to lay out yet.
    if (List(kIdentificationList) == nullptr) return;
    // Three margins (left, middle, right) and the picture column are taken off: a width of 800
    // leaves 800 - 24 - 168 = 608 for the lists.
    const int listWidth = std::max(0, width - 3 * kMargin - kPictureSize);
    // The lists share the page's height in the proportion of their rows, so that they grow with
    // the window and the last one ends inside the page.
    const int rowsHeight = ListHeight(*List(kIdentificationList), kIdentificationRows) +
                           ListHeight(*List(kIoddFileList), kIoddFileRows) +
                           ListHeight(*List(kConnectionList), kConnectionRows);
    // The top margin and three captions, each with a margin below its list, take 8 + 3 * 28 = 92
    // pixels; a page height of 600 leaves 508 for the lists.
    const int listsHeight = std::max(0, pageHeight - kMargin - 3 * (kCaptionHeight + kMargin));
    int y = kMargin;
    // Each call moves y on below the list it has placed, so the order of the calls is the order on
    // the page. The integer division rounds down: natural heights of 248, 94 and 138 (480 in all)
    // become 262, 99 and 146 of 508 pixels, together 507 and never more than there is.
    const auto place = [&](int captionId, int listId, int rows) {
        GetDlgItem(captionId)->setGeometry(kMargin, y, listWidth, kCaptionHeight);
        y += kCaptionHeight;
        const int height = rowsHeight > 0 ? ListHeight(*List(listId), rows) * listsHeight / rowsHeight : 0;
        List(listId)->setGeometry(kMargin, y, listWidth, height);
        y += height + kMargin;
    };
    place(kOverviewCaption, kIdentificationList, kIdentificationRows);
    place(kIoddFileCaption, kIoddFileList, kIoddFileRows);
    place(kConnectorCaption, kConnectionList, kConnectionRows);
    const int x = width - kMargin - kPictureSize;
    // The logo starts level with the first list, at 8 + 20 = 28, and the device picture one margin
    // below it, at 28 + 95 + 8 = 131.
    GetDlgItem(kVendorLogo)->setGeometry(x + (kPictureSize - kLogoWidth), kMargin + kCaptionHeight, kLogoWidth, kLogoHeight);
    GetDlgItem(kDevicePicture)->setGeometry(x, 2 * kMargin + kCaptionHeight + kLogoHeight, kPictureSize, kPictureSize);
    // Read only after the last place call, since the connection picture is aligned with the top of
    // the connection list. It is a square no higher than that list: 146 pixels for a list of 146,
    // at most 168.
    const QRect connections = List(kConnectionList)->geometry();
    const int connectionPicture = std::min(kPictureSize, connections.height());
    GetDlgItem(kConnectionPicture)->setGeometry(x, connections.top(), connectionPicture, connectionPicture);
    // The columns are fitted to the list widths, so this has to follow the new geometry.
    ResizeLists();
}

void DeviceCommon::UpdateView() {
    // Without a document the lists keep what they show.
    const IoddDocument* document = Document(GetPort());
    if (!HasWindow() || document == nullptr) return;
    const std::string productId = GetProductIdText(GetPort()).toStdString();
    FillIdentification(*document, productId);
    FillIoddFile(*document);
    FillConnection(*document, productId);
}

void DeviceCommon::FillIdentification(const IoddDocument& document, const std::string& productId) {
    CListCtrl_Base* list = List(kIdentificationList);
    int row = 0;
    // The order of the keys sets the order of the rows. A key found neither in the general items
    // nor in those of the product variant uses no row, so the numbers stay without gaps: if the
    // second key is missing, the third is shown as number 2.
    for (const char* key : IoddDocument::kIdentificationKeys) {
        IoddInfoItem item;
        if (!document.GetInfoItem(key, item) && !document.GetVariantInfoItem(productId, key, item)) continue;
        // With format 0 the item's text is an id to be looked up in the document; otherwise it is
        // the value itself.
        const std::string value = item.value.format != 0 ? item.value.text : document.GetText(item.value.text);
        list->SetItemText(row, 0, QString::number(row + 1));
        list->SetItemText(row, 1, QString::fromStdString(item.caption));
        list->SetItemText(row, 2, QString::fromStdString(value));
        ++row;
    }
}

void DeviceCommon::FillIoddFile(const IoddDocument& document) {
    const IoddFileInfo file = document.GetFilePath();
    // The values must stand in the order of kIoddFileKeys, because one row index reads both, and
    // there must be kIoddFileRows of them.
    const std::array<std::string, 3> values{file.filePath, file.version, file.releaseDate};
    CListCtrl_Base* list = List(kIoddFileList);
    for (int row = 0; row < kIoddFileRows; ++row) {
        list->SetItemText(row, 0, QString::fromLatin1(IoddDocument::kIoddFileKeys[row]));
        list->SetItemText(row, 1, QString::fromStdString(values[row]));
    }
}

void DeviceCommon::FillConnection(const IoddDocument& document, const std::string& productId) {
    CListCtrl_Base* list = List(kConnectionList);
    int row = 0;
    for (const IoddWire& wire : document.GetConnections(productId).wires) {
        // This is the wire's own number from the document, not a count of rows as in the
        // identification list.
        list->SetItemText(row, 0, QString::number(wire.number));
        if (!wire.nameTextId.empty()) list->SetItemText(row, 1, QString::fromStdString(document.GetText(wire.nameTextId)));
        list->SetItemText(row, 2, QString::fromStdString(wire.function));
        list->SetItemText(row, 3, QString::fromStdString(wire.color));
        ++row;
    }
}

// The logo is the same for all product variants and needs no product id; the other two pictures
// depend on it. An id other than the logo or the device picture gets the connection picture.
std::string DeviceCommon::PicturePath(int frameId) {
    const IoddDocument* document = Document(GetPort());
    if (document == nullptr) return {};
    if (frameId == kVendorLogo) return document->GetVendorLogoPath();
    const std::string productId = GetProductIdText(GetPort()).toStdString();
    return frameId == kDevicePicture ? document->GetDeviceSymbolPath(productId)
                                     : document->GetConnectionSymbolPath(productId);
}

// A picture of 336 x 168 in a frame of 168 x 168 has the ratios 0.5 and 1; the smaller gives 168 x
// 84, drawn at (0, 42). A picture without width or height gives an empty rectangle, which also
// avoids a division by zero.
QRect DeviceCommon::PictureRect(int width, int height, int w0, int h0) {
    if (w0 <= 0 || h0 <= 0) return {};
    const double scale = std::min(static_cast<double>(width) / w0, static_cast<double>(height) / h0);
    const int w = static_cast<int>(w0 * scale);
    const int h = static_cast<int>(h0 * scale);
    return {(width - w) / 2, (height - h) / 2, w, h};
}

// Runs only inside the frame's paint event, where a QPainter may be opened on a widget. The file
// is found and decoded at each paint; nothing is cached.
void DeviceCommon::DrawFrame(QWidget* frame) {
    QPainter painter(frame);
    // A frame that is neither of the two tested below is the vendor logo.
    int frameId = kVendorLogo;
    for (int id : {kDevicePicture, kConnectionPicture})
        if (GetDlgItem(id) == frame) frameId = id;
    const QFileInfo file(QString::fromStdString(PicturePath(frameId)));
    if (file.filePath().isEmpty() || !file.isFile()) {
        DrawNoImage(painter, frame->rect());
        return;
    }
    // A file that does not decode leaves its frame empty.
    const QImage picture(file.filePath());
    if (picture.isNull()) return;
    painter.drawImage(PictureRect(frame->width(), frame->height(), picture.width(), picture.height()), picture);
}

void DeviceCommon::DrawNoImage(QPainter& painter, const QRect& frame) {
    painter.fillRect(frame, kNoImageColour);
    QFont font = CFontHelper::DialogFont();
    // A size in pixels replaces the dialog font's own size, so the text height does not depend on
    // that font.
    font.setPixelSize(kNoImageHeight);
    font.setWeight(QFont::Normal);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(frame, Qt::AlignCenter | Qt::TextSingleLine, QStringLiteral("No image available"));
}

void DeviceCommon::OpenIoddFolder() {
    const IoddDocument* document = Document(GetPort());
    if (document == nullptr) return;
    const std::string path = document->GetFilePath().filePath;
    // A document that names no file has nothing to show.
    if (path.empty()) return;
    FolderOpenerIF::Current().OpenFolderOf(QString::fromStdString(path));
}

// Answers true only for a paint event it has drawn itself; other events, and paints without a page
// window, get false.
bool DeviceCommon::HandleEvent(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::Paint) return false;
    auto* frame = qobject_cast<QWidget*>(watched);
    if (frame == nullptr || !HasWindow()) return false;
    DrawFrame(frame);
    return true;
}
