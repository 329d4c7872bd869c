#pragma once

class QPoint;
class QWidget;

// A left click at the widget's centre sent as the window system sends one, to its top-level
// window, so window modality applies as it does to a user's click (QTest's widget clicks go
// to the widget directly, past a modal dialog). The window must be shown.
void UserClick(QWidget* widget);

// The same click at a point of the widget (in its own coordinates).
void UserClickAt(QWidget* widget, const QPoint& point);
