#pragma once

#include <QAccessibleActionInterface>
#include <QAccessibleInterface>
#include <QPointer>

#include "ui/dialogs/CSelectCHList.h"

// One channel of the channel-selection list as a tick box: its number, whether it is ticked,
// whether the keyboard cursor is on it; its action ticks or unticks it as a click does.
class CSelectCHCellAccessible : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    CSelectCHCellAccessible(CSelectCHList* list, int channel) : m_list(list), m_nChannel(channel) {}

    bool isValid() const override;
    QObject* object() const override { return nullptr; }
    QWindow* window() const override;
    QAccessibleInterface* parent() const override;
    QAccessibleInterface* child(int) const override { return nullptr; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QString text(QAccessible::Text kind) const override;
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override;
    QAccessible::Role role() const override { return QAccessible::CheckBox; }
    QAccessible::State state() const override;
    void* interface_cast(QAccessible::InterfaceType type) override;

    QStringList actionNames() const override;
    void doAction(const QString& actionName) override;
    QStringList keyBindingsForAction(const QString& actionName) const override;

    int Channel() const { return m_nChannel; }

private:
    bool IsReal() const { return !m_list.isNull() && m_nChannel < m_list->CellCount(); }

    QPointer<CSelectCHList> m_list;
    int m_nChannel;
};
