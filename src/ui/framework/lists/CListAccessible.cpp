#include "ui/framework/lists/CListAccessible.h"

#include "ui/framework/lists/CListCtrl_Base.h"

QAccessibleInterface* CListAccessible::Factory(const QString&, QObject* object) {
    auto* list = qobject_cast<CListCtrl_Base*>(object);
    return list == nullptr ? nullptr : new CListAccessible(list);
}
