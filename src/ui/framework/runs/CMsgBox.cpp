/*
 * Runs a modal message box from flag bits to result number: CMsgBoxStyle picks buttons and icon, a
 * COpenRuns::Scope registers the box while exec() waits, and AnswerOf turns the click into the
 * result. A box with the shared caption is also entered in a list before exec() and taken out
 * after it, so a newer one opened from within that wait can find and close it. The box is deleted
 * here unless its owner took it along.
 */
#include "ui/framework/runs/CMsgBox.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGridLayout>
#include <QMessageBox>
#include <QPointer>
#include <QSpacerItem>
#include <algorithm>
#include <vector>

#include "comm/serial/trace/DebugTrace.h"
#include "ui/framework/runs/CDeferredCalls.h"
#include "ui/framework/runs/CMsgBoxStyle.h"
#include "ui/framework/runs/COpenRuns.h"
#include "ui/framework/runs/CTickScope.h"

namespace {

// Dynamic property set on a box before it is closed for a newer one; AnswerOf reads it once exec()
// has returned.
const char* const kClosedByNewer = "ksvClosedByNewer";

// A message box sizes itself to its text alone; a spacer across its rows keeps it wide enough
// for the window manager to show the whole caption beside its buttons.
void WidenForCaption(QMessageBox& box, const QString& caption) {
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    if (grid == nullptr) return;
    const int width = CMsgBox::CaptionWidth(caption);
    // The spacer goes into a new row below the last and spans all columns, so it forces the width
    // and adds no height of its own.
    grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Fixed, QSizePolicy::Minimum), grid->rowCount(), 0, 1,
                  grid->columnCount());
}

std::vector<QPointer<QMessageBox>>& OpenSharedBoxes() {
    static std::vector<QPointer<QMessageBox>> boxes;
    return boxes;
}

}  // namespace

int CMsgBox::CaptionWidth(const QString& caption) {
    // Measured in the font Qt keeps for MDI title bars: a caption 100 pixels wide gives 100 + 160
    // = 260.
    const QFontMetrics metrics(QApplication::font("QMdiSubWindowTitleBar"));
    return metrics.horizontalAdvance(caption) + kDecorationsMargin;
}

int CMsgBox::OpenSharedCount() {
    auto& boxes = OpenSharedBoxes();
    return static_cast<int>(std::count_if(boxes.begin(), boxes.end(), [](const auto& box) { return !box.isNull(); }));
}

void CMsgBox::CloseOpenSharedBoxes() {
    // A closed box's call returns only once the newer box's own modal loop has ended.
    std::vector<QPointer<QMessageBox>> open;
    // The list is emptied before any box is closed, so code run by done() may change it without
    // disturbing this loop.
    open.swap(OpenSharedBoxes());
    for (const QPointer<QMessageBox>& box : open) {
        if (box.isNull()) continue;
        box->setProperty(kClosedByNewer, true);
        box->done(0);
    }
}

int CMsgBox::Run(QWidget* owner, const QString& caption, const QString& text, unsigned flags) {
    if (CTickScope::IsInside()) {
        DebugTrace("CMsgBox::Run(%d) asked inside a tick; shown after it: %s\r\n", __LINE__, qUtf8Printable(text));
        QPointer<QWidget> guard(owner);
        // The later answer is discarded: the caller has by then gone on with ClosedResult(),
        // whatever is clicked.
        CDeferredCalls::Post(owner, [guard, caption, text, flags] { Run(guard, caption, text, flags); });
        return CMsgBoxStyle(flags).ClosedResult();
    }
    // The shared caption differs from the plain one only by its trailing space, so trimming a
    // caption would take its box out of the registry.
    const bool shared = caption == QLatin1String(kSharedCaption);
    if (shared) CloseOpenSharedBoxes();

    const CMsgBoxStyle style(flags);
    // On the heap: a box whose owner window goes while it is open goes with it, deleted by Qt.
    const QPointer<QMessageBox> box = new QMessageBox(style.Icon(), caption, text, QMessageBox::NoButton, owner);
    for (QMessageBox::StandardButton button : style.Buttons()) box->addButton(button);
    // Must follow the loop above: Qt accepts as default only a button the box already has.
    box->setDefaultButton(style.DefaultButton());
    box->setWindowModality(Qt::ApplicationModal);
    WidenForCaption(*box, caption);

    if (shared) OpenSharedBoxes().emplace_back(box);
    {
        // The block ends the run as soon as exec() returns, before the box is read or deleted.
        const COpenRuns::Scope run(box, box->parentWidget());
        box->exec();
    }
    // Done before the null check, so the entry of a box deleted with its owner is removed too.
    if (shared) ForgetSharedBox(box);
    if (box.isNull()) {
        DebugTrace("CMsgBox::Run(%d) the box's owner window went while it was open: %s\r\n", __LINE__,
                   qUtf8Printable(text));
        return style.ClosedResult();
    }
    const int result = AnswerOf(*box, style);
    delete box.data();
    return result;
}

int CMsgBox::AnswerOf(const QMessageBox& box, const CMsgBoxStyle& style) {
    if (box.property(kClosedByNewer).toBool()) return style.ClosedResult();
    QAbstractButton* clicked = box.clickedButton();
    if (clicked == nullptr) return style.ClosedResult();
    return CMsgBoxStyle::ResultOf(box.standardButton(clicked));
}

void CMsgBox::ForgetSharedBox(const QPointer<QMessageBox>& box) {
    auto& boxes = OpenSharedBoxes();
    boxes.erase(std::remove_if(boxes.begin(), boxes.end(),
                               [&box](const QPointer<QMessageBox>& open) { return open.isNull() || open == box; }),
                boxes.end());
}
