#pragma once

#include <QColor>
#include <QPaintDevice>
#include <QRect>
#include <QString>
#include <memory>
#include <ostream>
#include <vector>

class QWidget;

// What a widget draws, read back: render the widget onto this device and every text it draws
// is kept with its position and pen colour, every filled rectangle with its brush colour and
// every image with its place (widget coordinates). Nothing is rasterised, so tests read exactly
// the texts a cell draws.
class CDrawnTexts : public QPaintDevice {
public:
    struct Text {
        QString text;
        QPointF position;  // the baseline's start
        QColor colour;
        qreal width = 0;  // the advance of the whole text
        QRectF widget;    // the widget that draws it
        QRectF clip;      // the painter's clip; null when it has none
    };
    struct Fill {
        QRectF rect;
        QColor colour;
    };

    explicit CDrawnTexts(const QSize& size);
    ~CDrawnTexts() override;

    // Renders the widget (and its children) onto the device; a list is rendered through its
    // viewport, so positions are viewport coordinates.
    void Render(QWidget& widget);

    const std::vector<Text>& Texts() const { return m_texts; }
    const std::vector<Fill>& Fills() const { return m_fills; }
    // Where images were drawn.
    const std::vector<QRectF>& Images() const { return m_images; }
    // The texts whose baseline starts inside the rectangle, left to right and top to bottom.
    std::vector<QString> TextsIn(const QRect& rect) const;
    // The texts inside the rectangle joined by '|'.
    QString JoinedIn(const QRect& rect) const;
    const Text* Find(const QString& text) const;

    QPaintEngine* paintEngine() const override;

protected:
    int metric(PaintDeviceMetric metric) const override;

private:
    class Engine;
    friend class Engine;

    QSize m_size;
    std::unique_ptr<Engine> m_engine;
    std::vector<Text> m_texts;
    std::vector<Fill> m_fills;
    std::vector<QRectF> m_images;
};

// Test failures print texts as UTF-8.
inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }
