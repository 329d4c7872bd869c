#include "ui/kit/CShotRunner.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStyle>
#include <QTabBar>
#include <QWidget>
#include <algorithm>

#include "ui/framework/CQtTranslation.h"
#include "ui/framework/SetControlText.h"
#include "ui/framework/lists/CListCtrl_Base.h"
#include "ui/framework/lists/CListHeadr.h"
#include "ui/kit/CDrawnTexts.h"
#include "ui/kit/CFakeHub.h"
#include "ui/kit/CutTabTitles.h"
#include "ui/kit/GuiApplication.h"
#include "ui/texts/CLanguage.h"
#include "ui/texts/MissingTextIds.h"

namespace {

struct ShotLanguage {
    const char* code;
    int32_t languageId;
};

constexpr ShotLanguage kLanguages[] = {{"en", 0x0009}, {"ja", 0x0011}, {"zh", 0x20004}};

int WidestLine(const QFontMetrics& metrics, const QString& text) {
    int widest = 0;
    for (const QString& line : text.split(QLatin1Char('\n'))) widest = std::max(widest, metrics.horizontalAdvance(line));
    return widest;
}

// The width the control needs to show its text on one line, 0 when the text may wrap.
int NeededWidth(const QWidget& control) {
    const QFontMetrics metrics = control.fontMetrics();
    const QString text = ControlText(&control);
    if (text.isEmpty()) return 0;
    const QStyle* style = control.style();
    if (auto* label = qobject_cast<const QLabel*>(&control)) {
        const int margins = label->contentsMargins().left() + label->contentsMargins().right() + 2 * label->margin();
        return label->wordWrap() ? 0 : WidestLine(metrics, text) + margins;
    }
    if (qobject_cast<const QCheckBox*>(&control) != nullptr || qobject_cast<const QRadioButton*>(&control) != nullptr)
        return WidestLine(metrics, text) + style->pixelMetric(QStyle::PM_IndicatorWidth) +
               style->pixelMetric(QStyle::PM_CheckBoxLabelSpacing);
    if (qobject_cast<const QAbstractButton*>(&control) != nullptr)
        return WidestLine(metrics, text) + 2 * style->pixelMetric(QStyle::PM_ButtonMargin);
    if (qobject_cast<const QGroupBox*>(&control) != nullptr) return WidestLine(metrics, text) + 16;
    return 0;
}

const QSize kLargeSize(1600, 1000);
const QChar kEllipsis(0x2026);
// Text advances are fractional; a text may reach this far past its clip without a pixel lost.
constexpr qreal kSlack = 1.0;

// The list whose viewport holds the point (root coordinates), or null.
const CListCtrl_Base* ListAt(QWidget& root, const QPoint& at) {
    for (QWidget* widget = root.childAt(at); widget != nullptr; widget = widget->parentWidget())
        if (auto* list = qobject_cast<CListCtrl_Base*>(widget)) return list;
    return nullptr;
}

// Whether the text, cut with an ellipsis at the point, lies in a list cell whose tooltip holds
// the whole text.
bool IsCutWithTip(QWidget& root, const CListCtrl_Base* list, const QPoint& at, const QString& text) {
    if (list == nullptr) return false;
    int column = -1;
    const int row = list->HitTest(list->viewport()->mapFrom(&root, at), &column);
    if (row < 0 || column < 0) return false;
    const QString tip = list->CellToolTip(row, column);
    // A text of mixed scripts is drawn in pieces, the cut one last.
    return !tip.isEmpty() && tip.contains(text.chopped(1).trimmed());
}

// Whether the text reaches past the rectangle's left or right edge (a null one cuts nothing).
bool IsCut(const CDrawnTexts::Text& text, const QRectF& rect) {
    if (rect.isNull()) return false;
    const qreal left = text.position.x();
    const qreal right = left + text.width;
    return left < rect.left() - kSlack || right > rect.right() + 1 + kSlack;
}

// Whether a list cell's text runs past the cell's right edge into the next one.
bool RunsOverItsCell(QWidget& root, const CListCtrl_Base* list, const QPoint& at,
                     const CDrawnTexts::Text& text) {
    if (list == nullptr) return false;
    const QPoint inViewport = list->viewport()->mapFrom(&root, at);
    int column = -1;
    const int row = list->HitTest(inViewport, &column);
    if (row < 0 || column < 0) return false;
    const QRect cell = list->GetCellRect(row, column);
    return text.position.x() - at.x() + inViewport.x() + text.width > cell.right() + 1 + kSlack;
}

// Whether the point lies in a scroll area whose content scrolls sideways.
bool ScrollsSideways(QWidget& root, const QPoint& at) {
    for (QWidget* widget = root.childAt(at); widget != nullptr; widget = widget->parentWidget())
        if (auto* area = qobject_cast<QAbstractScrollArea*>(widget);
            area != nullptr && area->horizontalScrollBar()->isVisible())
            return true;
    return false;
}

// Whether the control lies in a scroll area's scrolled part (a list's in-place editor, say),
// where the user scrolls to it.
bool InsideScrolledArea(QWidget& root, const QWidget& control) {
    for (const QWidget* widget = control.parentWidget(); widget != nullptr && widget != &root;
         widget = widget->parentWidget())
        if (auto* area = qobject_cast<const QAbstractScrollArea*>(widget->parentWidget());
            area != nullptr && area->viewport() == widget)
            return true;
    return false;
}

// The ids the program loads without a text in any language: the empty categories of the status
// items that the error and status pages list.
bool IsEmptyByDesign(unsigned id) { return id == 208 || id == 209 || id == 210; }

int ControlIdOf(const QWidget* control) {
    for (; control != nullptr; control = control->parentWidget()) {
        const QVariant id = control->property("ksvControlId");
        if (id.isValid()) return id.toInt();
    }
    return -1;
}

const QWidget* ControlWithText(const QWidget& window, unsigned textId) {
    for (const QWidget* control : window.findChildren<QWidget*>())
        if (control->property("ksvStringId").toUInt() == textId) return control;
    return nullptr;
}

}  // namespace

std::vector<std::string> CShotRunner::Run(const std::vector<ShotSample>& samples) {
    EnsureGuiApplication();
    QDir().mkpath(m_folder);
    for (const ShotLanguage& language : kLanguages) {
        GetLanguageHolder().SetUiLanguage(language.languageId);
        CQtTranslation::Apply(static_cast<uint32_t>(language.languageId));
        for (const ShotSample& sample : samples) RunOne(sample, language.code);
    }
    GetLanguageHolder().SetUiLanguage(0x0009);
    CQtTranslation::Apply(0x0009);
    return m_problems;
}

void CShotRunner::RunOne(const ShotSample& sample, const char* language) {
    CFakeHub hub;
    hub.LoadStation("basic");
    TakeMissingTextIds();
    int captured = 0;
    sample.show(hub, [&](QWidget& window) {
        const std::string name = captured == 0 ? sample.name : sample.name + "-" + std::to_string(captured);
        ++captured;
        CaptureAtSizes(name, window, language);
        for (unsigned id : TakeMissingTextIds())
            if (!IsEmptyByDesign(id))
                Problem(sample.name, ControlWithText(window, id), id, language, "no text");
    });
    for (unsigned id : TakeMissingTextIds())
        if (!IsEmptyByDesign(id)) Problem(sample.name, nullptr, id, language, "no text");
}

void CShotRunner::CaptureAtSizes(const std::string& name, QWidget& window, const char* language) {
    const QSize opening = window.size();
    const bool resizable = window.isWindow() && window.minimumSize() != window.maximumSize();
    std::vector<std::pair<std::string, QSize>> sizes{{"", opening}};
    if (resizable && !window.minimumSize().isEmpty() && window.minimumSize() != opening)
        sizes.emplace_back("-min", window.minimumSize());
    if (resizable) sizes.emplace_back("-large", kLargeSize);
    for (const auto& [suffix, size] : sizes) {
        if (window.size() != size) {
            window.resize(size);
            QApplication::processEvents();
        }
        const QString file = QStringLiteral("%1/%2%3.%4.png")
                                 .arg(m_folder, QString::fromStdString(name), QString::fromStdString(suffix),
                                      QLatin1String(language));
        if (window.grab().save(file)) ++m_nWritten;
        // The smallest size only has to show every control; texts may be cut there.
        if (suffix == "-min")
            CheckControlsInside(name + suffix, window, language);
        else
            Check(name + suffix, window, language);
        CheckTabTitles(name + suffix, window, language);
    }
    if (window.size() != opening) {
        window.resize(opening);
        QApplication::processEvents();
    }
}

void CShotRunner::Check(const std::string& window, QWidget& root, const char* language) {
    if (qobject_cast<QMessageBox*>(&root) != nullptr) return;  // message boxes size themselves
    for (const QWidget* control : root.findChildren<QWidget*>()) {
        if (!control->isVisibleTo(&root)) continue;
        const int needed = NeededWidth(*control);
        if (needed > control->width())
            Problem(window, control, control->property("ksvStringId").toUInt(), language, "label wider than its control");
    }
    CheckDrawnTexts(window, root, language);
    CheckControlsInside(window, root, language);
    CheckValueCells(window, root, language);
}

void CShotRunner::CheckDrawnTexts(const std::string& window, QWidget& root, const char* language) {
    CDrawnTexts drawn(root.size());
    drawn.Render(root);
    for (const CDrawnTexts::Text& text : drawn.Texts()) {
        // A row scrolled partly out of its list shows the rest when the user scrolls.
        if (text.text.trimmed().isEmpty() || !text.widget.contains(text.position)) continue;
        const QPoint at = text.position.toPoint() + QPoint(1, -2);
        const QWidget* control = root.childAt(at);
        const auto* list = ListAt(root, at);
        const std::string quoted = QStringLiteral("\"%1\"").arg(text.text).toStdString();
        if (text.text.endsWith(kEllipsis) && !IsCutWithTip(root, list, at, text.text))
            Problem(window, control, 0, language, (quoted + " cut without a tooltip").c_str());
        // A scrolled list shows the rest of a text at its edge when the user scrolls.
        const bool scrolled = ScrollsSideways(root, at);
        if (IsCut(text, text.clip) || (!scrolled && IsCut(text, text.widget)) ||
            RunsOverItsCell(root, list, at, text))
            Problem(window, control, 0, language, (quoted + " cut").c_str());
    }
}

void CShotRunner::CheckControlsInside(const std::string& window, QWidget& root, const char* language) {
    for (const QWidget* control : root.findChildren<QWidget*>()) {
        if (!control->property("ksvControlId").isValid() || !control->isVisibleTo(&root)) continue;
        if (InsideScrolledArea(root, *control)) continue;
        QRect visible = root.rect();
        for (const QWidget* ancestor = control->parentWidget(); ancestor != nullptr && ancestor != &root;
             ancestor = ancestor->parentWidget())
            visible &= QRect(ancestor->mapTo(&root, QPoint(0, 0)), ancestor->size());
        const QRect placed(control->mapTo(&root, QPoint(0, 0)), control->size());
        if (!visible.contains(placed))
            Problem(window, control, 0, language, "control outside the visible part of its window");
    }
}

void CShotRunner::CheckTabTitles(const std::string& window, QWidget& root, const char* language) {
    for (const QTabBar* bar : root.findChildren<QTabBar*>()) {
        if (!bar->isVisibleTo(&root)) continue;
        for (const QString& title : CutTabTitles(*bar))
            Problem(window, bar->parentWidget(), 0, language,
                    QStringLiteral("tab \"%1\" not fully shown").arg(title).toStdString().c_str());
    }
}

void CShotRunner::CheckValueCells(const std::string& window, QWidget& root, const char* language) {
    for (const CListCtrl_Base* list : root.findChildren<CListCtrl_Base*>()) {
        if (!list->isVisibleTo(&root)) continue;
        // Inside the list's columns, where the user scrolls to them.
        const QRect inside(-list->horizontalScrollBar()->value(), 0, list->Header()->length(),
                           list->viewport()->height());
        for (const QRect& cell : list->ValueCells())
            if (!inside.contains(cell)) Problem(window, list, 0, language, "value cell outside its list");
    }
}

void CShotRunner::Problem(const std::string& window, const QWidget* control, unsigned textId, const char* language,
                          const char* what) {
    std::string line = "window " + window;
    if (control != nullptr) line += ", control " + std::to_string(ControlIdOf(control));
    line += ", id " + std::to_string(textId) + ", language " + language + ": " + what;
    m_problems.push_back(line);
}
