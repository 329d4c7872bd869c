#pragma once

#include <QAccessibleWidget>
#include <QPointer>
#include <vector>

class CSelectCHList;

// What a screen reader sees of the channel-selection list: a list named by its heading whose
// items are the channels' tick boxes, each with its number, ticked or not, the one under the
// keyboard cursor focused. The items' interfaces live as long as this one.
class CSelectCHListAccessible : public QAccessibleWidget {
public:
    explicit CSelectCHListAccessible(CSelectCHList* list);
    ~CSelectCHListAccessible() override;

    QString text(QAccessible::Text kind) const override;
    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override;
    QAccessibleInterface* focusChild() const override;

    // For QAccessible::installFactory: this interface for the channel list, nothing for others.
    static QAccessibleInterface* Factory(const QString& className, QObject* object);

private:
    CSelectCHList* List() const;

    mutable std::vector<QAccessible::Id> m_cellIds;
};
