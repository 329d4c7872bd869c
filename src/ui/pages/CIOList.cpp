/*
 * Paints the rows of an I/O list, where a row holds up to two parts whose values appear as bit
 * cells, hex, decimal or analog channels. The setters store rows, errors, channels and modes and
 * ask for a repaint only on a change. paintEvent settles whether the rows are stale, then DrawItem
 * goes column by column and the unit's family picks the value layout. Bits and channels are drawn
 * through virtual methods, so a derived list can change the cells and keep the layout. Channel
 * cells found in a paint are kept for the screen reader's lookups.
 */
#include "ui/pages/CIOList.h"

#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <algorithm>

#include "data/units/CUnitInfo.h"
#include "data/units/UnitIdWord.h"
#include "ui/framework/BytesToHexString.h"
#include "ui/framework/CPictureProvider.h"
#include "ui/units/widgets/UnitIconKind.h"
#include "ui/framework/reader/ReaderWords.h"
#include "ui/pages/BytesToDecString.h"
#include "ui/texts/LoadStringById.h"
#include "ui/units/AnalogRange.h"
#include "ui/units/UnitCatalogue.h"
#include "ui/units/UnitIoSizeTable.h"

namespace {

// The part of a cell the list shows without scrolling sideways. A values column widened for an
// analog unit's channels reaches past the list's edge; bit cells laid out within this part keep
// the last point of each line whole.
QRect UnscrolledPart(const QAbstractScrollArea& list, const QRect& cell) {
    // Adding the scroll value back to the cell's left edge gives its place before scrolling, so
    // the room does not change as the user scrolls. With a 600 pixel viewport and a column
    // starting at 200, the room is 400, and a cell 700 wide is cut to 400. A column that starts
    // past the viewport has no room and keeps its full width.
    const int room = list.viewport()->width() - (cell.left() + list.horizontalScrollBar()->value());
    QRect part = cell;
    if (room > 0 && room < cell.width()) part.setWidth(room);
    return part;
}

constexpr int kNumberColumn = 0;
constexpr int kIconColumn = 1;
constexpr int kFeatureColumn = 2;
constexpr int kIoColumn = 3;
constexpr int kIconSize = 32;
constexpr unsigned kTextWaitingRestart = 441;
constexpr int kDecimalTextMaxBytes = 8;
constexpr int kPortBitsBelowBytes = 4;
const QColor kDisabledLimit(225, 225, 225);

constexpr auto kCentred = Qt::AlignCenter | Qt::TextSingleLine;
constexpr auto kLeft = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine;

QString IoLabel(int32_t kind) {
    if ((kind >= kIoPartDi1 && kind <= kIoPartProcDataValid) || kind == kIoPartInputData) return QStringLiteral("IN");
    if (kind == kIoPartDoMode || kind == kIoPartEventFlagClear || kind == kIoPartOutputData)
        return QStringLiteral("OUT");
    return QString();
}

// The height of one line of a cell that shows one part, or two parts one above the other.
int LineHeight(const IoListRow& row, const QRect& cell) {
    // The second part alone decides the split: a 60 pixel cell gives two lines of 30 when it is
    // used, else one of 60.
    return row.parts[1].IsUsed() ? cell.height() / 2 : cell.height();
}

QRect LineRect(const QRect& cell, int line, int height) {
    return QRect(cell.left(), cell.top() + line * height, cell.width(), height);
}

int TextWidth(const QPainter& painter, const QString& text) {
    return painter.fontMetrics().horizontalAdvance(text);
}

// The 16-bit word at byte at of the bytes, high byte first; nothing past the bytes held.
bool WordAt(const std::array<uint8_t, IoListPart::kCapacity>& bytes, int held, int at, uint16_t* word) {
    // Both bytes must be held: with 4 bytes, at = 2 is the last that works and 3 fails. On failure
    // the word is left untouched, so callers rely on their own starting value.
    if (at < 0 || at + 1 >= held) return false;
    *word = static_cast<uint16_t>(bytes[static_cast<size_t>(at)] << 8 | bytes[static_cast<size_t>(at) + 1]);
    return true;
}

}  // namespace

// All rows exist from the start, which is why the other methods check an index against kMaxRows
// and not against the list's item count.
CIOList::CIOList(QWidget* parent) : COwnerDrw_List(parent), m_rows(kMaxRows) {}

// The rows past the list's count were emptied when it shrank.
void CIOList::ClearRowsFrom(int index) {
    // SetRow skips rows that are already empty, so clearing again causes no repaint.
    for (int row = std::max(index, 0); row < std::min(GetItemCount(), kMaxRows); ++row)
        SetRow(IoListRow(), static_cast<uint16_t>(row));
}

uint16_t CIOList::SetRow(const IoListRow& row, uint16_t index) {
    // An index past the end is ignored without a signal to the caller, and an equal row is left
    // alone so that steady values do not repaint the list.
    if (index >= kMaxRows || m_rows[index] == row) return index;
    // The next row shows its unit's number only when this row's unit is another.
    const bool unitChanged = m_rows[index].byUnitNumber != row.byUnitNumber;
    // The old unit number is lost here, so the comparison with it has to come first.
    m_rows[index] = row;
    viewport()->update(unitChanged ? GetItemRect(index).united(GetItemRect(index + 1)) : GetItemRect(index));
    return index;
}

void CIOList::SetErrorList(const std::vector<UnitErrorEntry>& errors) {
    if (errors == m_errors) return;
    m_errors = errors;
    viewport()->update();
}

void CIOList::SetDisplayMode(int mode) {
    if (mode == m_nDisplayMode) return;
    m_nDisplayMode = mode;
    viewport()->update();
}

void CIOList::SetValuesOld(bool old) {
    if (old == m_bValuesOld) return;
    m_bValuesOld = old;
    viewport()->update();
}

void CIOList::SetAnalogChannels(std::vector<AnalogChannelInfo> channels, uint8_t bigEndian) {
    if (channels == m_channels && bigEndian == m_byBigEndian) return;
    m_channels = std::move(channels);
    m_byBigEndian = bigEndian;
    viewport()->update();
    // The values column is at least as wide as the channels of the unit with the most need, so
    // that each channel can be read and clicked, if need be after scrolling sideways.
    int widest = 0;
    // Each pass takes one run of neighbouring records with the same unit number: units 1, 1, 1, 1,
    // 3, 3 give runs of 4 and 2. The records of a unit must therefore stand together, which
    // DrawAnalogValues relies on as well.
    for (auto first = m_channels.cbegin(); first != m_channels.cend();) {
        const auto end = std::find_if(first, m_channels.cend(), [&](const AnalogChannelInfo& channel) {
            return channel.byUnitNumber != first->byUnitNumber;
        });
        const int records = static_cast<int>(end - first);
        // The extra 2 is the left margin at which DrawAnalogValues places its first channel; the
        // two must change together.
        widest = std::max(widest, records * AnalogChannelWidth(fontMetrics(), first, records) + 2);
        first = end;
    }
    // New channels often need the same width, and then the columns need not be laid out again.
    if (widest == m_nAnalogValuesWidth) return;
    m_nAnalogValuesWidth = widest;
    SetColumnMinWidth(ValuesColumn(), widest);
    FitColumnWidths();
}

QString CIOList::StateWordOf(const QColor& colour, ColourUse use) const {
    // The wash that DrawItem lays over old values is only a colour, so the reader gets a word for
    // it; other colours are left to the base class.
    if (use == ColourUse::Fill && colour.rgba() == kOldValuesWash.rgba()) return ReaderWords::Word(ReaderWords::kNotCurrent);
    return COwnerDrw_List::StateWordOf(colour, use);
}

void CIOList::paintEvent(QPaintEvent* event) {
    // This is asked once, before any row is drawn, so that all rows of one paint agree. Without a
    // callback the rows never count as stale.
    m_bRowsStale = m_rowsValid && !m_rowsValid();
    // A paint of some rows finds their channels' cells again; the other rows' cells stay.
    std::erase_if(m_channelCells, [event](const QRect& cell) { return event->region().intersects(cell); });
    COwnerDrw_List::paintEvent(event);
}

bool CIOList::HasError(uint8_t unitNumber, int channel) const {
    // A negative channel asks whether the unit has an error on any channel, as the number column
    // does; otherwise the channel must match too.
    return std::any_of(m_errors.begin(), m_errors.end(), [&](const UnitErrorEntry& entry) {
        return entry.byUnitIndex == unitNumber && (channel < 0 || entry.byChannel == channel);
    });
}

bool CIOList::IsFirstRowOfUnit(int index) const {
    // Row 0 is tested first because it has no row before it. The caller must pass an index within
    // m_rows.
    return index == 0 || m_rows[static_cast<size_t>(index) - 1].byUnitNumber != m_rows[static_cast<size_t>(index)].byUnitNumber;
}

void CIOList::DrawItem(const ListDrawItem& item) {
    // Besides stale rows and rows outside the store, this covers a list whose columns are not all
    // there yet, since the cells below are looked up by column.
    if (m_bRowsStale || item.itemID < 0 || item.itemID >= kMaxRows || GetColumnCount() <= kValuesColumn)
        return;
    const IoListRow& row = m_rows[static_cast<size_t>(item.itemID)];
    const bool first = IsFirstRowOfUnit(item.itemID);
    DrawNumberColumn(item, row, GetCellRect(item.itemID, kNumberColumn), first);
    if (first) {
        DrawUnitIconCell(item, row, GetCellRect(item.itemID, kIconColumn));
        DrawUnitFeatureCell(item, row, GetCellRect(item.itemID, kFeatureColumn));
    } else if (row.byPortPlusOne != 0) {
        // The port is stored plus one so that 0 can mean no port: a stored 1 is shown as "0 Port".
        // Only rows after the unit's first get here, because the first uses this column for the
        // unit's feature text.
        QPainter& painter = *item.pDC;
        const QRect cell = GetCellRect(item.itemID, kFeatureColumn).adjusted(5, 0, -5, 0);
        painter.save();
        painter.setClipRect(cell);
        painter.drawText(cell, Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine,
                         QStringLiteral("%1 Port").arg(row.byPortPlusOne - 1));
        painter.restore();
    }
    DrawIoLabels(item, row, GetCellRect(item.itemID, kIoColumn));
    const QRect values = GetCellRect(item.itemID, ValuesColumn());
    DrawValueColumn(item, row, values);
    // The wash comes last so that it lies over the finished values; filled earlier, it would be
    // covered by the cells.
    if (m_bValuesOld) item.pDC->fillRect(values, kOldValuesWash);
}

void CIOList::DrawNumberColumn(const ListDrawItem& item, const IoListRow& row, const QRect& cell, bool first) {
    QPainter& painter = *item.pDC;
    painter.save();
    // The clip starts at the origin and not at the cell's left edge, because the red fill below
    // begins 5 pixels to the left of the cell.
    painter.setClipRect(QRect(QPoint(0, 0), cell.bottomRight()));
    // An error on any channel turns the number cell red on every row of the unit, while the number
    // itself stands on the first row only.
    const bool error = HasError(row.byUnitNumber, -1);
    if (error) painter.fillRect(cell.adjusted(-5, 0, 0, 0), kStateRed);
    if (first) {
        painter.setPen(error ? Qt::white : Qt::black);
        painter.drawText(cell, kCentred, QString::number(row.byUnitNumber));
    }
    painter.restore();
}

void CIOList::DrawUnitIconCell(const ListDrawItem& item, const IoListRow& row, const QRect& cell) {
    const int iconId = m_displays.GetIconBitmapId(row.dwUnitId);
    // A screen reader hears the icon as the kind it shows.
    if (IsDrawingForReader()) {
        item.pDC->drawText(cell, kCentred, UnitIconKind(iconId));
        return;
    }
    const QImage icon = CPictureProvider::Instance().Picture(iconId);
    if (icon.isNull()) return;
    const QPoint centre = cell.center();
    // In a column wider than the icon it is centred; in a narrower one it starts at the left edge,
    // so that the clip cuts only its right side.
    const int left = cell.width() > kIconSize ? centre.x() - kIconSize / 2 : cell.left();
    QPainter& painter = *item.pDC;
    painter.save();
    painter.setClipRect(cell);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRect(left, centre.y() - kIconSize / 2, kIconSize, kIconSize), icon);
    painter.restore();
}

void CIOList::DrawUnitFeatureCell(const ListDrawItem& item, const IoListRow& row, const QRect& cell) {
    const UnitCatalogueEntry entry = GetUnitCatalogueEntry(row.dwUnitId);
    QString text;
    // An entry without a count, null or empty, falls back to its name and category. The kind may
    // be null even when there is a count, hence the check in the text below.
    if (entry.count != nullptr && entry.count[0] != '\0') {
        text = QStringLiteral(" %1 ").arg(QString::fromUtf8(entry.kind == nullptr ? "" : entry.kind)) +
               QStringLiteral("%1").arg(QString::fromUtf8(entry.count), 2) + entry.countUnitText;
    } else {
        // The negative width pads the category with blanks on its right to at least 10 characters.
        text = entry.name + QStringLiteral(" %1").arg(entry.category, -10);
    }
    const QRect area = cell.translated(10, 0);
    QPainter& painter = *item.pDC;
    painter.save();
    painter.setClipRect(QRect(QPoint(0, 0), cell.bottomRight()));
    painter.drawText(area, kLeft, text);
    painter.restore();
}

void CIOList::DrawIoLabels(const ListDrawItem& item, const IoListRow& row, const QRect& cell) {
    if (row.parts[0].nKind == kIoPartEmpty) return;
    QPainter& painter = *item.pDC;
    painter.save();
    painter.setClipRect(QRect(QPoint(0, 0), cell.bottomRight()));
    const int height = LineHeight(row, cell);
    // Parts are filled from the front: the loop ends at the first unused one, so a used second
    // part behind an unused first would not be labelled. The lines are split as in the values
    // column, which puts each label beside its value.
    for (int line = 0; line < 2 && row.parts[line].IsUsed(); ++line)
        painter.drawText(LineRect(cell, line, height), kCentred, IoLabel(row.parts[line].nKind));
    painter.restore();
}

void CIOList::DrawValueColumn(const ListDrawItem& item, const IoListRow& row, const QRect& cell) {
    // The first part's kind speaks for the whole row; when it is empty the switch is not reached,
    // whatever the family.
    if (row.parts[0].nKind == kIoPartEmpty) return;
    switch (UnitIdWord(row.dwUnitId).Family()) {
        case UnitIdWord::kFamilyTerminal:
            DrawPartValues(item, row, cell);
            break;
        case UnitIdWord::kFamilyDigital:
        case UnitIdWord::kFamilyValveIF:
            // These families have a single part here, drawn over the full height of the cell.
            DrawDigitalValue(item, row, cell);
            break;
        case UnitIdWord::kFamilyAnalog:
            DrawAnalogValues(item, row, cell, m_byBigEndian);
            break;
        default:
            // Families not named above, IO-Link masters among them, are drawn as ports with status
            // names.
            DrawPortValues(item, row, cell);
            break;
    }
}

std::vector<uint8_t> CIOList::ShownBytes(const IoListPart& part, bool mirrored) {
    const int held = part.HeldBytes();
    std::vector<uint8_t> bytes(part.data.begin(), part.data.begin() + held);
    if (mirrored) MirrorBits(part.data.data(), static_cast<uint32_t>(held), bytes.data());
    // Forced bits replace data bits: data 0xA5, mask 0x0F and value 0x03 give 0xA0 | 0x03 = 0xA3.
    // The merge follows the mirroring because the force bytes are taken as they are, byte i onto
    // byte i of the result.
    for (int i = 0; i < held; ++i)
        bytes[i] = static_cast<uint8_t>((bytes[i] & ~part.forceMask[i]) | (part.forceValue[i] & part.forceMask[i]));
    return bytes;
}

void CIOList::DrawBits(const ListDrawItem& item, const IoListPart& part, const QRect& cell) {
    ListCellArea area;
    area.pBytes = part.data.data();
    area.dwByteCount = static_cast<uint32_t>(part.HeldBytes());
    // DrawNumberCell passes only the byte area on to DrawBitCell, which has no room for the force
    // bytes. The part is kept here for the length of that call and reset afterwards, so that no
    // pointer to the row outlives it and other number cells get the base drawing.
    m_pBitPart = &part;
    DrawNumberCell(item, UnscrolledPart(*this, cell), area, 0);
    m_pBitPart = nullptr;
}

void CIOList::DrawPartValues(const ListDrawItem& item, const IoListRow& row, const QRect& cell) {
    QPainter& painter = *item.pDC;
    const int height = LineHeight(row, cell);
    // The bit cells are not told their unit, so it has to be set before the first one is drawn;
    // DrawPartBit looks up errors with it.
    m_byBitUnit = row.byUnitNumber;
    for (int line = 0; line < 2 && row.parts[line].IsUsed(); ++line) {
        const IoListPart& part = row.parts[line];
        const QRect rect = LineRect(cell, line, height);
        if (m_nDisplayMode == kModeBin) {
            DrawBits(item, part, rect);
            continue;
        }
        std::vector<uint8_t> mirrored(static_cast<size_t>(part.HeldBytes()));
        MirrorBits(part.data.data(), static_cast<uint32_t>(mirrored.size()), mirrored.data());
        // The count is that of the bytes held, so hex text has two digits for each of them,
        // leading zeros included.
        const int count = static_cast<int>(mirrored.size());
        painter.drawText(rect, kCentred,
                         m_nDisplayMode == kModeHex ? QStringLiteral("0x") + BytesToHexString(mirrored.data(), count)
                                                    : BytesToDecString(mirrored.data(), count));
    }
}

void CIOList::DrawDigitalValue(const ListDrawItem& item, const IoListRow& row, const QRect& cell) {
    const IoListPart& part = row.parts[0];
    m_byBitUnit = row.byUnitNumber;
    if (m_nDisplayMode == kModeBin) {
        DrawBits(item, part, cell);
        return;
    }
    const std::vector<uint8_t> shown = ShownBytes(part, true);
    const int count = static_cast<int>(shown.size());
    item.pDC->drawText(cell, kCentred,
                       m_nDisplayMode == kModeHex ? QStringLiteral("0x") + BytesToHexString(shown.data(), count)
                                                  : BytesToDecString(shown.data(), count));
}

void CIOList::DrawBitCell(const ListDrawItem& item, const QRect& rect, int bitIndex, const ListCellArea& source,
                          uint32_t word) {
    // No part is set outside DrawBits, and such a cell has no force state to show.
    if (m_pBitPart == nullptr) {
        COwnerDrw_List::DrawBitCell(item, rect, bitIndex, source, word);
        return;
    }
    DrawPartBit(item, rect, bitIndex, *m_pBitPart);
}

void CIOList::DrawPartBit(const ListDrawItem& item, const QRect& rect, int bit, const IoListPart& part) {
    const int held = part.HeldBytes();
    // Data bits count from the top bit of the first byte, force bits from the low bit of the last.
    // With 2 held bytes, bit 3 is data byte 0 under 0x80 >> 3 = 0x10, but force byte 2 - 1 - 0 = 1
    // under 0x08. The check that follows refuses bit 16, whose force byte would be -1, and so
    // keeps the data index in range too.
    const int forceByte = held - 1 - bit / 8;
    if (bit < 0 || forceByte < 0) return;
    const uint8_t forceBit = static_cast<uint8_t>(1u << (bit % 8));
    // The state is a sum of flags: 1 for an error on the point, 2 for ON. The bit number serves as
    // the channel number of the error entry.
    uint8_t state = HasError(m_byBitUnit, bit) ? 1 : 0;
    // For a forced point the force value alone decides between ON and OFF, and the data bit is not
    // read.
    if (part.forceMask[static_cast<size_t>(forceByte)] & forceBit) {
        if (part.forceValue[static_cast<size_t>(forceByte)] & forceBit) state += 2;
        DrawBitMark(item, rect, state);
        return;
    }
    if (part.data[static_cast<size_t>(bit / 8)] & (0x80u >> (bit % 8))) state += 2;
    DrawStateBox(item, rect, state);
}

void CIOList::DrawChannelCell(const ListDrawItem& item, const QRect& rect, bool forced, uint8_t channel,
                              bool enabled, uint8_t unitNumber) {
    // The flags are 1 for an error and 8 for a disabled channel, so a disabled channel with an
    // error gets 9.
    uint8_t state = HasError(unitNumber, channel) ? 1 : 0;
    if (!enabled) state += 8;
    if (forced) {
        DrawCircle(item, rect, state);
    } else {
        FillCellByState(item, rect, state);
    }
}

void CIOList::DrawAnalogValues(const ListDrawItem& item, const IoListRow& row, const QRect& cell,
                               uint8_t bigEndian) {
    const UnitIoSizeEntry size = UnitIoSizeTable(row.dwUnitId);
    const auto first = std::find_if(m_channels.begin(), m_channels.end(), [&](const AnalogChannelInfo& channel) {
        return channel.byUnitNumber == row.byUnitNumber;
    });
    if (first == m_channels.end()) return;
    // The distance to the end of the list counts the channels of later units too, so the unit's
    // own number of points limits it. The smaller of the two keeps first[c] inside the list.
    const int records = static_cast<int>(std::min<std::ptrdiff_t>(m_channels.end() - first, size.totalPoints));

    struct ChannelWord {
        bool present = false;
        bool forced = false;
        uint16_t raw = 0;
    };
    // A channel's word lies in the part of its own side, at twice its index within that side.
    auto wordOf = [&](int c) {
        ChannelWord word;
        const bool input = first[c].byIsInput != 0;
        const int32_t kind = input ? kIoPartInputData : kIoPartOutputData;
        const IoListPart* part = nullptr;
        // The first used part of the wanted side is taken. Without one the word stays absent, and
        // the channel is drawn with its label and limits but no value.
        for (const IoListPart& candidate : row.parts)
            if (candidate.IsUsed() && candidate.nKind == kind && part == nullptr) part = &candidate;
        if (part == nullptr) return word;
        // The outputs follow the inputs in the channel list, but each side's bytes start at 0:
        // with 4 inputs, output channel 5 lies at 2 * (5 - 4) = 2 in the output part.
        const int at = 2 * (input ? c : c - size.inputPoints);
        uint16_t mask = 0;
        // One set bit in the mask word is enough to make the whole channel forced; its value then
        // comes from the force bytes and the data is not looked at.
        if (WordAt(part->forceMask, part->HeldBytes(), at, &mask) && mask != 0) {
            word.forced = true;
            word.present = WordAt(part->forceValue, part->HeldBytes(), at, &word.raw);
            return word;
        }
        word.present = WordAt(part->data, part->HeldBytes(), at, &word.raw);
        return word;
    };

    QPainter& painter = *item.pDC;
    if (m_nDisplayMode == kModeHex) {
        QString text = QStringLiteral("0x");
        for (int c = 0; c < records; ++c) {
            const ChannelWord word = wordOf(c);
            // The words run together without separators, four digits each: 0x0012 and 0x0ABC give
            // "0x00120ABC". An absent word leaves no gap, and only the digits are put in upper
            // case, not the prefix.
            if (word.present) text += QStringLiteral("%1").arg(word.raw, 4, 16, QLatin1Char('0')).toUpper();
        }
        painter.drawText(cell, kCentred, text);
        return;
    }
    const int labelWidth = TextWidth(painter, QStringLiteral("0 CH"));
    const int valueWidth = TextWidth(painter, QStringLiteral("[0x0000]"));
    // The full pitch where the cell is wide enough, else the cell's share, but never less than a
    // channel needs.
    const int share = records > 0 ? (cell.width() - 2) / records : kAnalogChannelPitch;
    const int pitch = std::max(AnalogChannelWidth(painter.fontMetrics(), first, records),
                               std::min(share, kAnalogChannelPitch));
    int x = cell.left() + 2;
    for (int c = 0; c < records; ++c) {
        const AnalogChannelInfo& channel = first[c];
        const ChannelWord word = wordOf(c);
        const AnalogRange range = GetAnalogRange(channel.byRangeCode);
        painter.setPen(Qt::black);
        painter.drawText(QRect(x, cell.top(), labelWidth, cell.height()), Qt::AlignHCenter | Qt::AlignVCenter | Qt::TextSingleLine,
                         QStringLiteral("%1 CH").arg(c));
        // The value cell starts 2 pixels after the label. ReaderPartLabel works back from this
        // cell to the label, so this distance must be the same there.
        const QRect valueRect = QRect(x + labelWidth + 2, cell.top(), valueWidth, cell.height()).adjusted(0, 5, 0, -5);
        DrawChannelCell(item, valueRect, word.forced, static_cast<uint8_t>(c), channel.byEnabled != 0,
                        row.byUnitNumber);
        // A reader's drawing would add the same cells a second time; paintEvent removes only those
        // that are about to be painted again.
        if (!IsDrawingForReader()) m_channelCells.push_back(valueRect);
        const int quarter = valueRect.height() / 4;
        // Two lines of half the cell's height: in a cell 40 high a quarter is 10, so the upper
        // line is 20 high from 1 pixel above the cell, and the lower one starts at 19.
        QRect upper = valueRect.adjusted(0, quarter, 0, -quarter);
        upper.moveTop(valueRect.top() - 1);
        const QRect lower = upper.translated(0, upper.height());
        if (word.present) {
            uint16_t converted = word.raw;
            // Words are read high byte first, so data from a low-byte-first unit is swapped before
            // conversion: 0x3412 becomes 0x1234. Force words are held high byte first already and
            // must not be swapped.
            if (bigEndian == 0 && !word.forced) converted = static_cast<uint16_t>(converted << 8 | converted >> 8);
            const double value = m_displays.AnalogRawToValue(channel.byDataFormat, channel.byRangeCode, converted);
            painter.drawText(upper, kCentred, QString::asprintf("%02.02f", value));
            // The brackets show the word as it was read, before any swap.
            painter.drawText(lower, kCentred,
                             m_nDisplayMode == kModeDec ? QStringLiteral("[%1]").arg(word.raw)
                                                        : QString::asprintf("[0x%04X]", word.raw));
        }
        // The limits of a disabled channel are greyed; the pen goes back to black below so that
        // the grey does not reach later drawing.
        painter.setPen(channel.byEnabled != 0 ? QColor(Qt::black) : kDisabledLimit);
        const QString upperText = QStringLiteral("↑%1").arg(range.upper);
        const QString lowerText = QStringLiteral("↓%1").arg(range.lower);
        painter.drawText(QRect(valueRect.right() + 2, upper.top(), TextWidth(painter, upperText), upper.height()),
                         kCentred, upperText);
        painter.drawText(QRect(valueRect.right() + 2, lower.top(), TextWidth(painter, lowerText), lower.height()),
                         kCentred, lowerText);
        painter.setPen(Qt::black);
        x += pitch;
    }
}

// What one channel of the unit's channels needs: its label, its value cell and its limits.
int CIOList::AnalogChannelWidth(const QFontMetrics& metrics,
                                std::vector<AnalogChannelInfo>::const_iterator first, int records) {
    // The widest limit text of all the channels counts, because they share one pitch. The sample
    // texts must be those DrawAnalogValues measures with, or the column's minimum width would no
    // longer fit what is drawn.
    int limitsWidth = 0;
    for (int c = 0; c < records; ++c) {
        const AnalogRange range = GetAnalogRange(first[c].byRangeCode);
        limitsWidth =
            std::max({limitsWidth, metrics.horizontalAdvance(QStringLiteral("↑%1").arg(range.upper)),
                      metrics.horizontalAdvance(QStringLiteral("↓%1").arg(range.lower))});
    }
    return metrics.horizontalAdvance(QStringLiteral("0 CH")) +
           metrics.horizontalAdvance(QStringLiteral("[0x0000]")) + limitsWidth + kAnalogChannelGaps;
}

QRect CIOList::ReaderPartLabel(const QRect& part) const {
    // Only a rectangle that equals a recorded channel cell has a label; anything else gets an
    // empty one.
    if (std::find(m_channelCells.begin(), m_channelCells.end(), part) == m_channelCells.end()) return {};
    // This reverses the layout of DrawAnalogValues: with a label 30 wide, a channel at 100 has its
    // value at 132, and 132 - 2 - 30 leads back to 100.
    const int labelWidth = fontMetrics().horizontalAdvance(QStringLiteral("0 CH"));
    return {part.left() - 2 - labelWidth, part.top(), labelWidth, part.height()};
}

QString CIOList::ReaderGroupAt(int row, const QPointF& place) const {
    if (row < 0 || row >= std::min(GetItemCount(), kMaxRows)) return {};
    // The row comes through DrawnRow because a derived list may keep its rows elsewhere, as
    // CForceList does with its single row.
    const IoListRow& drawn = DrawnRow(row);
    const QRect values = GetCellRect(row, ValuesColumn());
    // Only a row with two parts needs a group name to tell its lines apart.
    if (!drawn.parts[1].IsUsed() || !QRectF(values).contains(place)) return {};
    // The split is the one LineHeight makes, and a place exactly on the middle belongs to the
    // lower part. Floating point keeps the half pixel of an odd height.
    const int32_t kind = drawn.parts[place.y() < QRectF(values).center().y() ? 0 : 1].nKind;
    // Trimming takes off the blank that ends one of the names. Parts without a status name, such
    // as process data, are called IN or OUT instead.
    const QString name = GetPortStatusName(kind).trimmed();
    return name.isEmpty() ? IoLabel(kind) : name;
}

QString CIOList::GetPortStatusName(int32_t kind) {
    // The empty name returned for other kinds has a meaning for DrawPortValues: such a part gets
    // no indent, and its bytes are not mirrored when shown as text.
    switch (kind) {
        case kIoPartDi1:
            return QStringLiteral("DI 1");
        case kIoPartDi2:
            return QStringLiteral("DI 2");
        case kIoPartPortErrorFlag:
            return QStringLiteral("Port Error Flag");
        case kIoPartIolinkError:
            return QStringLiteral("IO-Link Error");
        case kIoPartEventFlag:
            return QStringLiteral("Event Flag");
        case kIoPartProcDataValid:
            return QStringLiteral("ProcData valid");
        case kIoPartDoMode:
            return QStringLiteral("DO Mode");
        case kIoPartEventFlagClear:
            return QStringLiteral("Event Flag Clear ");
        default:
            return QString();
    }
}

void CIOList::DrawPortValues(const ListDrawItem& item, const IoListRow& row, const QRect& cell) {
    QPainter& painter = *item.pDC;
    painter.save();
    painter.setClipRect(QRect(QPoint(0, 0), cell.bottomRight()));
    // A port waiting for a restart shows this message in place of its values, and a second part is
    // not drawn.
    if (row.parts[0].nKind == kIoPartWaitingRestart) {
        QString text;
        DrawCellText(painter, cell, Qt::AlignCenter, LoadStringById(text, kTextWaitingRestart));
        painter.restore();
        return;
    }
    const int height = LineHeight(row, cell);
    m_byBitUnit = row.byUnitNumber;
    for (int line = 0; line < 2 && row.parts[line].IsUsed(); ++line) {
        const IoListPart& part = row.parts[line];
        QRect area = LineRect(cell, line, height);
        const QString name = GetPortStatusName(part.nKind);
        if (!name.isEmpty()) {
            painter.drawText(area, kLeft, name);
            // The indent is measured from one fixed text and not from the part's own name, so that
            // the values of all named lines start at the same place.
            area.setLeft(cell.left() + TextWidth(painter, QStringLiteral("Event Flag Clear")));
        }
        // In binary mode up to 3 bytes, 24 points, get bit cells. Longer parts are written as
        // text, which is hex in this mode, since DrawPortValueText writes decimal only in decimal
        // mode.
        if (m_nDisplayMode == kModeBin && part.wByteCount < kPortBitsBelowBytes) {
            DrawPortBits(item, part, area);
        } else {
            DrawPortValueText(item, part, area, !name.isEmpty());
        }
    }
    painter.restore();
}

void CIOList::DrawPortBits(const ListDrawItem& item, const IoListPart& part, const QRect& cellArea) {
    if (part.wByteCount > kPortBitsBelowBytes) return;
    // Laying the points out in the visible part keeps them in view when analog channels of another
    // unit have widened the column.
    const QRect area = UnscrolledPart(*this, cellArea);
    QPainter& painter = *item.pDC;
    const int bits = part.wByteCount * 8;
    const int width = TextWidth(painter, QStringLiteral("123"));
    for (int bit = 0; bit < bits; ++bit) {
        const QRect rect(GetSubCellX(area, bits, bit), area.top(), width, area.height());
        DrawPartBit(item, rect, bit, part);
        // The number goes over the mark, so it must be drawn after it. It uses whatever pen the
        // mark has left, and black is then set again for the next point.
        painter.drawText(rect, kCentred, QString::number(bit));
        painter.setPen(Qt::black);
    }
}

void CIOList::DrawPortValueText(const ListDrawItem& item, const IoListPart& part, const QRect& area, bool named) {
    // Status parts, the ones with a name, are mirrored before the force bits are merged; process
    // data keeps its byte and bit order.
    const std::vector<uint8_t> shown = ShownBytes(part, named);
    const int count = static_cast<int>(shown.size());
    // Decimal is used for up to 8 bytes; a part of 9 bytes is written in hex even in decimal mode.
    const QString text = m_nDisplayMode == kModeDec && count <= kDecimalTextMaxBytes
                             ? BytesToDecString(shown.data(), count)
                             : QStringLiteral("0x") + BytesToHexString(shown.data(), count);
    item.pDC->drawText(area.adjusted(2, 2, -2, -2), kLeft, text);
}
