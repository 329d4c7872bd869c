#pragma once

#include <QAccessible>
#include <QString>
#include <functional>
#include <vector>

class QWidget;

// Plays a screen reader inside a test, with no accessibility bus: while it lives, it listens
// through an update handler, and every event the program tells is heard and kept (its kind, and for a table cell its
// row, column, text and description; for a change of a table's rows the first row). It reads the tree through
// QAccessible only, as a reader would.
class CScreenReader {
public:
    struct Heard {
        QAccessible::Event type = QAccessible::InvalidEvent;
        QObject* object = nullptr;  // the widget told about, or the table of a cell
        int row = -1;
        int column = -1;
        QString text;
        QString description;  // what a reader reads anew on a description change
    };

    CScreenReader();
    ~CScreenReader();
    CScreenReader(const CScreenReader&) = delete;
    CScreenReader& operator=(const CScreenReader&) = delete;

    const std::vector<Heard>& HeardSoFar() const { return m_heard; }
    void Forget() { m_heard.clear(); }
    // Runs the event loop until an event the test looks for is heard; false when none comes.
    bool WaitToHear(const std::function<bool(const Heard&)>& wanted);

    // The widget's accessible interface and its table interface.
    static QAccessibleInterface* Node(QWidget* widget);
    static QAccessibleTableInterface* Table(QWidget* widget);
    // A cell's name (its text) and description (its states in words).
    static QString CellText(QWidget* list, int row, int column);
    static QString CellStates(QWidget* list, int row, int column);
    // The table's column headings, by its header cells.
    static QStringList Headings(QWidget* list);

private:
    static void Hear(QAccessibleEvent* event);

    QAccessible::UpdateHandler m_previous = nullptr;
    std::vector<Heard> m_heard;
};
