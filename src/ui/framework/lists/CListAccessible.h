#pragma once

#include <QAccessibleWidget>

class QObject;
class QString;

// What a screen reader sees of a list: its child widgets (header, viewport, scroll-bar holders),
// each answered only while it exists. Qt's own interface for a scroll area answers a child index
// from a list rebuilt on each call, without checking it: a reader that counted the children while
// a scroll bar was shown and asks for the last one after the rows shrank and the bar hid gets a
// pointer read past that list, and the program dies.
class CListAccessible : public QAccessibleWidget {
public:
    explicit CListAccessible(QWidget* list) : QAccessibleWidget(list, QAccessible::Client) {}

    // For QAccessible::installFactory: this interface for every list, nothing for other objects.
    static QAccessibleInterface* Factory(const QString& className, QObject* object);
};
