/*
 * Turns a painted list row into words. The list paints the row once more onto a recording device,
 * whose engine keeps the texts and shapes with their colours and produces no pixels. These are
 * then sorted into columns by position, or picked out by a given area; the texts are joined in
 * reading order, and the colours go back to the list, which answers with state words. Each call
 * makes its own device, so nothing recorded carries over to the next reading.
 */
#include "ui/framework/lists/CListRowReader.h"

#include <QHeaderView>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QTransform>
#include <algorithm>

#include "ui/framework/lists/CListCtrl_Base.h"
#include "ui/framework/lists/COwnerDrw_List.h"
#include "ui/framework/lists/CListHeadr.h"
#include "ui/texts/WordsAfterName.h"

namespace {

// Texts on one line lie this close in height; pieces of one text (runs of another script) this
// close sideways.
constexpr double kSameLine = 3.0;
constexpr double kSameText = 1.0;

// The rectangle is stored after the painter's transform. For an ellipse, path or polygon it is the
// bounding box, so a point near the corner of a round mark counts as inside.
struct DrawnShape {
    QRectF rect;
    QColor fill;   // invalid: none
    QColor frame;  // invalid: none
    bool mark = false;
};

// The centre decides the column, the line and the colours beneath; left and right only order the
// texts of a line and tell a piece of the same text from the next text.
struct DrawnText {
    QPointF centre;
    double left = 0;
    double right = 0;
    QString text;
    QColor colour;
};

// Keeps what is drawn instead of drawing it.
class CRecordingEngine : public QPaintEngine {
public:
    // Claiming every feature keeps QPainter from emulating them: shapes arrive in the painter's
    // own coordinates, so Shape and drawTextItem have to apply the transform.
    CRecordingEngine() : QPaintEngine(AllFeatures) {}

    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    Type type() const override { return User; }

    // The painter sends its state apart from the draw calls and flags what changed, so the last
    // transform, pen and brush are held for the shapes and texts that follow.
    void updateState(const QPaintEngineState& state) override {
        const DirtyFlags dirty = state.state();
        if (dirty & DirtyTransform) m_transform = state.transform();
        if (dirty & DirtyPen) m_pen = state.pen();
        if (dirty & DirtyBrush) m_brush = state.brush();
    }

    void drawRects(const QRectF* rects, int count) override {
        for (int i = 0; i < count; ++i) Shape(rects[i]);
    }
    void drawRects(const QRect* rects, int count) override {
        for (int i = 0; i < count; ++i) Shape(QRectF(rects[i]));
    }
    void drawEllipse(const QRectF& rect) override { Shape(rect); }
    void drawEllipse(const QRect& rect) override { Shape(QRectF(rect)); }
    void drawPath(const QPainterPath& path) override { Shape(path.boundingRect()); }
    void drawPolygon(const QPointF* points, int count, PolygonDrawMode) override {
        Shape(QPolygonF(QList<QPointF>(points, points + count)).boundingRect());
    }
    void drawPolygon(const QPoint* points, int count, PolygonDrawMode) override {
        Shape(QPolygonF(QPolygon(QList<QPoint>(points, points + count))).boundingRect());
    }
    // Lines, points and images leave no record: a state is heard only when a filled or framed
    // shape or a text's colour shows it.
    void drawLines(const QLineF*, int) override {}
    void drawLines(const QLine*, int) override {}
    void drawPoints(const QPointF*, int) override {}
    void drawPoints(const QPoint*, int) override {}
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
    void drawImage(const QRectF&, const QImage&, const QRectF&, Qt::ImageConversionFlags) override {}
    void drawTiledPixmap(const QRectF&, const QPixmap&, const QPointF&) override {}

    void drawTextItem(const QPointF& point, const QTextItem& item) override {
        // A blank text would count as one of the cell's texts and could turn a state shared by all
        // the others into a partial one.
        if (item.text().trimmed().isEmpty()) return;
        const QPointF start = m_transform.map(point);
        const QPointF end = m_transform.map(point + QPointF(item.width(), 0));
        // The point is the left end of the baseline, so the centre lies half the ascent above it:
        // a text at (10, 20), 30 wide with ascent 12, has its centre at (25, 14) before the
        // transform.
        const QPointF centre = m_transform.map(point + QPointF(item.width() / 2, -item.ascent() / 2));
        m_texts.push_back({centre, std::min(start.x(), end.x()), std::max(start.x(), end.x()), item.text(), m_pen.color()});
    }

    const std::vector<DrawnShape>& Shapes() const { return m_shapes; }
    const std::vector<DrawnText>& Texts() const { return m_texts; }

private:
    void Shape(const QRectF& rect) {
        const QColor fill = m_brush.style() == Qt::NoBrush ? QColor() : m_brush.color();
        const QColor frame = m_pen.style() == Qt::NoPen ? QColor() : m_pen.color();
        // The brush pattern, not the colour, tells a forced point's mark from a plain fill, so the
        // list can be asked about the same colour under another use.
        const bool mark = m_brush.style() == COwnerDrw_List::kReaderMarkPattern;
        m_shapes.push_back({m_transform.mapRect(rect), fill, frame, mark});
    }

    QTransform m_transform;
    QPen m_pen;
    QBrush m_brush;
    std::vector<DrawnShape> m_shapes;
    std::vector<DrawnText> m_texts;
};

// A device of the list viewport's size and resolution, so that texts are laid out as on screen.
class CRecordingDevice : public QPaintDevice {
public:
    // Only a reference is kept, so the widget must outlive the device.
    explicit CRecordingDevice(const QWidget& like) : m_like(like) {}

    QPaintEngine* paintEngine() const override { return &m_engine; }
    const CRecordingEngine& Engine() const { return m_engine; }

protected:
    int metric(PaintDeviceMetric metric) const override {
        switch (metric) {
            case PdmWidth:
                return m_like.width();
            case PdmHeight:
                return m_like.height();
            case PdmWidthMM:
                return m_like.widthMM();
            case PdmHeightMM:
                return m_like.heightMM();
            case PdmDpiX:
                return m_like.logicalDpiX();
            case PdmDpiY:
                return m_like.logicalDpiY();
            case PdmPhysicalDpiX:
                return m_like.physicalDpiX();
            case PdmPhysicalDpiY:
                return m_like.physicalDpiY();
            // A ratio of 1 keeps the recording in the viewport's logical pixels on a scaled screen
            // too, so positions compare directly with header sections and cell rectangles.
            case PdmDevicePixelRatio:
                return 1;
            case PdmDevicePixelRatioScaled:
                return static_cast<int>(devicePixelRatioFScale());
            case PdmNumColors:
                return 0x7fffffff;
            case PdmDepth:
                return 32;
        }
        return 0;
    }

private:
    const QWidget& m_like;
    // Mutable because paintEngine() is const yet must hand out an engine that the painter can
    // change.
    mutable CRecordingEngine m_engine;
};

// An empty word comes from a colour that only decorates; a repeated word keeps its first place.
void AddWord(QStringList& words, const QString& word) {
    if (!word.isEmpty() && !words.contains(word)) words.append(word);
}

// The words of the colours under the point in the row, or of every shape under no text when point
// is null.
QStringList WordsAt(const CListCtrl_Base& list, int row, const std::vector<DrawnShape>& shapes, const QPointF* point) {
    QStringList words;
    for (const DrawnShape& shape : shapes) {
        // A cell's fill and a mark on it can both hold the point; both then give their words, in
        // the order they were painted.
        if (point != nullptr && !shape.rect.contains(*point)) continue;
        const auto fillUse = shape.mark ? CListCtrl_Base::ColourUse::Mark : CListCtrl_Base::ColourUse::Fill;
        if (shape.fill.isValid()) AddWord(words, list.StateWordInRow(row, shape.fill, fillUse));
        if (shape.frame.isValid())
            AddWord(words, list.StateWordInRow(row, shape.frame, CListCtrl_Base::ColourUse::Frame));
    }
    return words;
}

struct CellParts {
    std::vector<DrawnText> texts;
    std::vector<DrawnShape> shapes;
};

// Whether a text is read before another: line by line from the top, each line left to right.
bool ReadsBefore(const DrawnText& a, const DrawnText& b) {
    // Heights of 10 and 12 count as one line, so the left edge decides; with 10 and 14 the upper
    // text comes first.
    if (std::abs(a.centre.y() - b.centre.y()) > kSameLine) return a.centre.y() < b.centre.y();
    return a.left < b.left;
}

// The texts joined in reading order; the pieces of one text joined without a space.
QString JoinTexts(std::vector<DrawnText> texts) {
    // The sort works on a copy, and being stable it keeps texts at the same place in drawing
    // order.
    std::stable_sort(texts.begin(), texts.end(), ReadsBefore);
    QString joined;
    const DrawnText* previous = nullptr;
    for (const DrawnText& text : texts) {
        // After a text ending at 40, one starting at 40.6 is joined directly, while one starting
        // at 44 gets a space. An overlap gives a negative gap and also counts as a piece.
        const bool piece = previous != nullptr && std::abs(previous->centre.y() - text.centre.y()) <= kSameLine &&
                           text.left - previous->right <= kSameText;
        if (!joined.isEmpty() && !piece) joined += QLatin1Char(' ');
        joined += text.text.trimmed();
        previous = &text;
    }
    return joined;
}

// The texts in reading order, each run of one group after the group's name, the runs apart.
QString JoinTextsInGroups(const CListCtrl_Base& list, int row, std::vector<DrawnText> texts) {
    std::stable_sort(texts.begin(), texts.end(), ReadsBefore);
    std::vector<std::pair<QString, std::vector<DrawnText>>> groups;
    for (const DrawnText& text : texts) {
        const QString group = list.ReaderGroupAt(row, text.centre);
        // A group is looked up among all those met so far, so its name is said once even when its
        // texts are interleaved: 1 in A, 2 in B, 3 in A gives A with 1 and 3, then B with 2.
        const auto kept = std::find_if(groups.begin(), groups.end(), [&group](const auto& held) { return held.first == group; });
        if (kept == groups.end()) {
            groups.push_back({group, {text}});
        } else {
            kept->second.push_back(text);
        }
    }
    QStringList runs;
    for (const auto& [group, members] : groups)
        runs.append(WordsAfterName(group, JoinTexts(members)));
    return runs.join(QStringLiteral(", "));
}

// The cell's states: words every text shows, then each other word with the texts it lies under.
QString CellStates(const CListCtrl_Base& list, int row, const CellParts& parts) {
    QStringList whole;
    std::vector<std::pair<QString, std::vector<DrawnText>>> partial;
    std::vector<DrawnShape> bare;
    for (const DrawnShape& shape : parts.shapes) {
        // A shape that holds no text's centre has no text to be named with, so its words go to the
        // whole cell. In a cell without texts that is every shape.
        const bool underText = std::any_of(parts.texts.begin(), parts.texts.end(),
                                           [&shape](const DrawnText& text) { return shape.rect.contains(text.centre); });
        if (!underText) bare.push_back(shape);
    }
    whole = WordsAt(list, row, bare, nullptr);
    QStringList allWords;
    std::vector<QStringList> textWords;
    for (const DrawnText& text : parts.texts) {
        // Entry i belongs to text i of the cell; the search for the texts under a word relies on
        // this.
        textWords.push_back(WordsAt(list, row, parts.shapes, &text.centre));
        AddWord(textWords.back(), list.StateWordInRow(row, text.colour, CListCtrl_Base::ColourUse::Text));
        for (const QString& word : textWords.back()) AddWord(allWords, word);
    }
    QStringList named;
    for (const QString& word : allWords) {
        std::vector<DrawnText> under;
        for (size_t i = 0; i < parts.texts.size(); ++i)
            if (textWords[i].contains(word)) under.push_back(parts.texts[i]);
        // With texts 1, 2 and 3, a word found at all three is said once for the cell, while one
        // found only at 2 is said with that text. In a cell with a single text every word is
        // therefore whole.
        if (under.size() == parts.texts.size()) {
            AddWord(whole, word);
        } else {
            named.append(WordsAfterName(word, JoinTextsInGroups(list, row, under)));
        }
    }
    return (whole + named).join(QStringLiteral("; "));
}

// Paints the row onto the device.
void PaintRow(CListCtrl_Base& list, int row, CRecordingDevice& device) {
    // The painter ends with this function, so painting is finished before the caller looks at the
    // recording.
    QPainter painter(&device);
    list.DrawRowForReader(painter, row);
}

}  // namespace

// Gives one reading per column, indexed by logical column, with empty readings for columns where
// nothing was drawn; a row outside the list gives an empty vector.
std::vector<ListCellReading> CListRowReader::Read(CListCtrl_Base& list, int row) {
    if (row < 0 || row >= list.GetItemCount()) return {};
    CRecordingDevice device(*list.viewport());
    PaintRow(list, row, device);
    const CRecordingEngine& engine = device.Engine();
    std::vector<CellParts> cells(static_cast<size_t>(list.GetColumnCount()));
    // The header returns -1 beside its sections, and a text centred there is dropped.
    auto columnAt = [&list](double x) { return list.Header()->logicalIndexAt(static_cast<int>(x)); };
    for (const DrawnText& text : engine.Texts()) {
        const int column = columnAt(text.centre.x());
        if (column >= 0 && column < static_cast<int>(cells.size())) cells[column].texts.push_back(text);
    }
    // A shape over several columns (a row's fill) counts in each it covers half of.
    const CListHeadr& header = *list.Header();
    for (const DrawnShape& shape : engine.Shapes()) {
        for (int column = 0; column < static_cast<int>(cells.size()); ++column) {
            const double left = header.sectionViewportPosition(column);
            const double width = header.sectionSize(column);
            const double overlap = std::min(shape.rect.right(), left + width) - std::max(shape.rect.left(), left);
            // Half of the narrower of the two is the measure: a fill from 0 to 300 counts in three
            // columns of 100, and a mark from 92 to 102 only in the first, with 8 of its 10. A
            // column of zero width overlaps by nothing and gets no shape.
            if (overlap > std::min(shape.rect.width(), width) / 2) cells[column].shapes.push_back(shape);
        }
    }
    std::vector<ListCellReading> readings;
    for (const CellParts& parts : cells) readings.push_back({JoinTexts(parts.texts), CellStates(list, row, parts)});
    return readings;
}

// Reads one part of a row, such as a single point among several in a cell. The area is in viewport
// coordinates and need not follow the columns; an empty one gives an empty reading.
ListCellReading CListRowReader::ReadIn(CListCtrl_Base& list, int row, const QRect& area) {
    if (row < 0 || row >= list.GetItemCount() || area.isEmpty()) return {};
    CRecordingDevice device(*list.viewport());
    PaintRow(list, row, device);
    CellParts parts;
    for (const DrawnText& text : device.Engine().Texts())
        if (QRectF(area).contains(text.centre)) parts.texts.push_back(text);
    // Overlap is enough here, unlike the half asked for by column: a fill much larger than the
    // area must still give its state. Shapes that merely touch its edge are left out.
    for (const DrawnShape& shape : device.Engine().Shapes())
        if (shape.rect.intersects(QRectF(area))) parts.shapes.push_back(shape);
    // The group is looked up at the centre of the area, not at a text, so it is found even when
    // the part has no text.
    return {WordsAfterName(list.ReaderGroupAt(row, QRectF(area).center()), JoinTexts(parts.texts)),
            CellStates(list, row, parts)};
}
