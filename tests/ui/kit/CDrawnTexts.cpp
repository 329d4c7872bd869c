/*
 * Records what a widget paints by giving QPainter an engine that notes texts, solid fills and
 * images instead of drawing them. Render makes the widget paint onto this device, the engine
 * follows the painter's state and appends to the owner's lists, and the query methods then search
 * those lists. Rendering again adds to the lists, as nothing here clears them.
 */
#include "ui/kit/CDrawnTexts.h"

#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QTextItem>
#include <QWidget>
#include <algorithm>

namespace {

// Right and bottom edges exclusive, so a text at the next cell's left edge is not this cell's.
bool Inside(const QRect& rect, const QPointF& point) {
    // Computed from the width because QRect::right() is one less than the edge: a rectangle at x
    // 0, 20 wide, holds 19.5 but not 20.
    return point.x() >= rect.x() && point.x() < rect.x() + rect.width() && point.y() >= rect.y() &&
           point.y() < rect.y() + rect.height();
}

}  // namespace

// Claims all features so that QPainter passes drawing calls on instead of emulating them with
// other ones. It holds a reference to its owner, which in turn owns it.
class CDrawnTexts::Engine : public QPaintEngine {
public:
    explicit Engine(CDrawnTexts& owner) : QPaintEngine(QPaintEngine::AllFeatures), m_owner(owner) {}

    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    // Only the parts marked dirty are taken; the rest keep their last value. The transform must
    // come before the clips, since both clip branches map their rectangle through it into device
    // coordinates.
    void updateState(const QPaintEngineState& state) override {
        if (state.state() & QPaintEngine::DirtyPen) m_pen = state.pen().color();
        if (state.state() & QPaintEngine::DirtyBrush) m_brush = state.brush();
        if (state.state() & QPaintEngine::DirtyTransform) m_transform = state.transform();
        if (state.state() & QPaintEngine::DirtyClipEnabled) m_clipEnabled = state.isClipEnabled();
        if (state.state() & QPaintEngine::DirtyClipRegion)
            Clip(state.clipOperation(), m_transform.mapRect(QRectF(state.clipRegion().boundingRect())));
        if (state.state() & QPaintEngine::DirtyClipPath)
            Clip(state.clipOperation(), m_transform.map(state.clipPath()).boundingRect());
    }
    void drawTextItem(const QPointF& point, const QTextItem& item) override {
        // The system clip is the area Qt allows the widget being painted; without one, the whole
        // device stands for it.
        const QRectF widget(systemClip().isEmpty() ? QRectF(QPointF(0, 0), QSizeF(m_owner.m_size))
                                                   : QRectF(systemClip().boundingRect()));
        const QRectF clip = m_clipEnabled && m_hasClip ? m_clip : QRectF();
        m_owner.m_texts.push_back({item.text(), m_transform.map(point), m_pen, item.width(), widget, clip});
    }
    void drawRects(const QRectF* rects, int count) override {
        // Gradients, patterns and empty brushes leave no fill.
        if (m_brush.style() != Qt::SolidPattern) return;
        for (int i = 0; i < count; ++i) m_owner.m_fills.push_back({m_transform.mapRect(rects[i]), m_brush.color()});
    }
    void drawRects(const QRect* rects, int count) override {
        for (int i = 0; i < count; ++i) {
            const QRectF rect(rects[i]);
            // Goes through the floating-point overload so both kinds follow the same brush rule
            // and mapping.
            drawRects(&rect, 1);
        }
    }
    // Pixmaps are dropped, so Images() holds only what was painted as a QImage.
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
    void drawImage(const QRectF& rect, const QImage&, const QRectF&, Qt::ImageConversionFlags) override {
        m_owner.m_images.push_back(m_transform.mapRect(rect));
    }
    void drawTiledPixmap(const QRectF&, const QPixmap&, const QPointF&) override {}
    void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
    void drawPolygon(const QPoint*, int, PolygonDrawMode) override {}
    void drawPath(const QPainterPath&) override {}
    void drawLines(const QLineF*, int) override {}
    void drawLines(const QLine*, int) override {}
    void drawPoints(const QPointF*, int) override {}
    void drawPoints(const QPoint*, int) override {}
    void drawEllipse(const QRectF&) override {}
    void drawEllipse(const QRect&) override {}
    Type type() const override { return QPaintEngine::User; }

private:
    // Only the clip's bounding rectangle is kept: the painters here clip to rectangles.
    void Clip(Qt::ClipOperation operation, const QRectF& rect) {
        if (operation == Qt::NoClip) {
            m_hasClip = false;
            return;
        }
        // Intersecting x 0 to 100 with x 80 to 120 leaves 80 to 100. With no clip yet there is
        // nothing to intersect, so the new rectangle is taken whole.
        m_clip = operation == Qt::IntersectClip && m_hasClip ? (m_clip & rect) : rect;
        m_hasClip = true;
        m_clipEnabled = true;
    }

    CDrawnTexts& m_owner;
    QRectF m_clip;
    bool m_hasClip = false;
    bool m_clipEnabled = false;
    QColor m_pen;
    QBrush m_brush;
    QTransform m_transform;
};

CDrawnTexts::CDrawnTexts(const QSize& size) : m_size(size), m_engine(std::make_unique<Engine>(*this)) {}

// Defined here because the unique_ptr needs the complete Engine type to delete it.
CDrawnTexts::~CDrawnTexts() = default;

// Without DrawWindowBackground, Qt does not force the widget's background into the recorded fills.
void CDrawnTexts::Render(QWidget& widget) { widget.render(this, QPoint(), QRegion(), QWidget::DrawChildren); }

QPaintEngine* CDrawnTexts::paintEngine() const { return m_engine.get(); }

int CDrawnTexts::metric(PaintDeviceMetric metric) const {
    switch (metric) {
        case PdmWidth:
            return m_size.width();
        case PdmHeight:
            return m_size.height();
        case PdmWidthMM:
            // At 96 dots per inch a pixel is 25.4/96 mm, written in whole numbers: 960 pixels give
            // 254 mm, and 100 give 26, rounded down.
            return m_size.width() * 254 / 960;
        case PdmHeightMM:
            return m_size.height() * 254 / 960;
        case PdmNumColors:
            return 0x7FFFFFFF;
        case PdmDepth:
            return 32;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return 96;
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            return static_cast<int>(devicePixelRatioFScale());
        default:
            return 0;
    }
}

std::vector<QString> CDrawnTexts::TextsIn(const QRect& rect) const {
    std::vector<const Text*> inside;
    for (const Text& text : m_texts)
        if (Inside(rect, text.position) && !text.text.isEmpty()) inside.push_back(&text);
    std::stable_sort(inside.begin(), inside.end(), [](const Text* a, const Text* b) {
        // Baselines up to 3 apart count as one line, so texts at y 20 and 22 are ordered by x.
        if (qAbs(a->position.y() - b->position.y()) > 3) return a->position.y() < b->position.y();
        return a->position.x() < b->position.x();
    });
    std::vector<QString> texts;
    for (const Text* text : inside) texts.push_back(text->text);
    return texts;
}

// Two texts "A" and "B" give "A|B"; a rectangle without texts gives an empty string.
QString CDrawnTexts::JoinedIn(const QRect& rect) const {
    QStringList joined;
    for (const QString& text : TextsIn(rect)) joined << text;
    return joined.join(QLatin1Char('|'));
}

// Needs the exact text and returns the first one drawn, or null. The pointer leads into m_texts,
// so a further Render can invalidate it.
const CDrawnTexts::Text* CDrawnTexts::Find(const QString& text) const {
    for (const Text& drawn : m_texts)
        if (drawn.text == text) return &drawn;
    return nullptr;
}
