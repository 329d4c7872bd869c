#pragma once

#include <QColor>
#include <QHeaderView>

// The column header of the report lists: every heading on a light-green field, its text black
// and centred on one line.
class CListHeadr : public QHeaderView {
public:
    static constexpr QColor kBackground{167, 219, 162};

    explicit CListHeadr(QWidget* parent);

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;
};
