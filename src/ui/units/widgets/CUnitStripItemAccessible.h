#pragma once

#include <QAccessible>
#include <QPointer>

class CUnitStripAccessible;
class QWidget;

// One unit of the station picture for a screen reader: "Unit 3 DI16", its states in words as
// its description, selected when chosen, focused when chosen while the picture has the keys.
class CUnitStripItemAccessible : public QAccessibleInterface {
public:
    CUnitStripItemAccessible(QWidget* strip, int index) : m_pStrip(strip), m_nIndex(index) {}

    bool isValid() const override;
    QObject* object() const override { return nullptr; }
    QWindow* window() const override;
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* parent() const override;
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QString text(QAccessible::Text kind) const override;
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override;
    QAccessible::Role role() const override { return QAccessible::ListItem; }
    QAccessible::State state() const override;

    int Index() const { return m_nIndex; }

private:
    CUnitStripAccessible* Strip() const;

    QPointer<QWidget> m_pStrip;
    int m_nIndex;
};
