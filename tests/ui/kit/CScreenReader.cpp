/*
 * Listens to Qt's accessibility updates through a static handler that turns each event into a
 * Heard record, and reads widgets through their accessible interfaces. Tests either search the
 * records with WaitToHear or ask for cells and headings directly. The static readers need no
 * listening object.
 */
#include "ui/kit/CScreenReader.h"

#include <QWidget>

#include "ui/kit/WaitUntil.h"

namespace {

// The update handler is a plain function with no object passed to it, so it finds its reader here.
// There is one slot, so only one reader may live at a time.
CScreenReader* g_pListening = nullptr;

}  // namespace

CScreenReader::CScreenReader() {
    g_pListening = this;
    m_previous = QAccessible::installUpdateHandler(&CScreenReader::Hear);
}

CScreenReader::~CScreenReader() {
    QAccessible::installUpdateHandler(m_previous);
    g_pListening = nullptr;
}

void CScreenReader::Hear(QAccessibleEvent* event) {
    if (g_pListening == nullptr) return;
    Heard heard;
    heard.type = event->type();
    heard.object = event->object();
    // A change of rows names no single cell, so only its first row is kept, and the column stays
    // -1.
    if (event->type() == QAccessible::TableModelChanged) {
        heard.row = static_cast<QAccessibleTableModelChangeEvent*>(event)->firstRow();
    } else if (QAccessibleInterface* node = event->accessibleInterface()) {
        if (QAccessibleTableCellInterface* cell = node->tableCellInterface()) {
            heard.row = cell->rowIndex();
            heard.column = cell->columnIndex();
            // The table replaces the event's own object, so a test can compare the record with the
            // list widget.
            if (QAccessibleInterface* table = cell->table()) heard.object = table->object();
        }
        heard.text = node->text(QAccessible::Name);
        heard.description = node->text(QAccessible::Description);
    }
    g_pListening->m_heard.push_back(heard);
}

// The search covers everything kept so far, so an event heard earlier ends the wait at once; call
// Forget first to wait for a new one.
bool CScreenReader::WaitToHear(const std::function<bool(const Heard&)>& wanted) {
    return WaitUntil([this, &wanted] {
        for (const Heard& heard : m_heard)
            if (wanted(heard)) return true;
        return false;
    });
}

QAccessibleInterface* CScreenReader::Node(QWidget* widget) {
    return QAccessible::queryAccessibleInterface(widget);
}

QAccessibleTableInterface* CScreenReader::Table(QWidget* widget) {
    QAccessibleInterface* node = Node(widget);
    return node == nullptr ? nullptr : node->tableInterface();
}

namespace {

// The marker tells a missing table or cell from a cell whose text is empty.
QString CellTextOf(QWidget* list, int row, int column, QAccessible::Text kind) {
    QAccessibleTableInterface* table = CScreenReader::Table(list);
    QAccessibleInterface* cell = table == nullptr ? nullptr : table->cellAt(row, column);
    return cell == nullptr ? QStringLiteral("<no cell>") : cell->text(kind);
}

}  // namespace

QString CScreenReader::CellText(QWidget* list, int row, int column) {
    return CellTextOf(list, row, column, QAccessible::Name);
}

QString CScreenReader::CellStates(QWidget* list, int row, int column) {
    return CellTextOf(list, row, column, QAccessible::Description);
}

// Headings are reached through the cells of row 0, so a table without rows gives an empty list. A
// column without a header cell adds an empty string, which keeps list positions equal to column
// numbers.
QStringList CScreenReader::Headings(QWidget* list) {
    QStringList headings;
    QAccessibleTableInterface* table = Table(list);
    if (table == nullptr || table->rowCount() == 0) return headings;
    for (int column = 0; column < table->columnCount(); ++column) {
        QAccessibleInterface* any = table->cellAt(0, column);
        const QList<QAccessibleInterface*> heads = any->tableCellInterface()->columnHeaderCells();
        headings.append(heads.isEmpty() ? QString() : heads.front()->text(QAccessible::Name));
    }
    return headings;
}
