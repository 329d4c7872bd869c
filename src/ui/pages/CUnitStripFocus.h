#pragma once

#include <QWidget>
#include <functional>

// The keyboard's place on the unit configuration page's station picture: it lies over the
// picture, lets the pointer through to the page, takes the focus with Tab, frames the picture
// while it has it, and hands its keys to the page.
class CUnitStripFocus : public QWidget {
public:
    // The handler answers whether it used the key.
    CUnitStripFocus(QWidget* parent, std::function<bool(int key)> onKey);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    std::function<bool(int key)> m_onKey;
};
