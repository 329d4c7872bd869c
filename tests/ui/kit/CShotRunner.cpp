#include "ui/kit/CShotRunner.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QWidget>
#include <algorithm>

#include "ui/framework/CQtTranslation.h"
#include "ui/framework/SetControlText.h"
#include "ui/kit/CFakeHub.h"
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
        const QString suffix = captured == 0 ? QString() : QStringLiteral("-%1").arg(captured);
        const QString file = QStringLiteral("%1/%2%3.%4.png")
                                 .arg(m_folder, QString::fromStdString(sample.name), suffix, QLatin1String(language));
        if (window.grab().save(file)) ++m_nWritten;
        ++captured;
        Check(sample.name, window, language);
        for (unsigned id : TakeMissingTextIds())
            if (!IsEmptyByDesign(id)) Problem(sample.name, ControlWithText(window, id), id, language, "no text");
    });
    for (unsigned id : TakeMissingTextIds())
        if (!IsEmptyByDesign(id)) Problem(sample.name, nullptr, id, language, "no text");
}

void CShotRunner::Check(const std::string& window, QWidget& root, const char* language) {
    if (qobject_cast<QMessageBox*>(&root) != nullptr) return;  // message boxes size themselves
    for (const QWidget* control : root.findChildren<QWidget*>()) {
        if (!control->isVisibleTo(&root)) continue;
        const int needed = NeededWidth(*control);
        if (needed > control->width())
            Problem(window, control, control->property("ksvStringId").toUInt(), language, "label wider than its control");
    }
}

void CShotRunner::Problem(const std::string& window, const QWidget* control, unsigned textId, const char* language,
                          const char* what) {
    std::string line = "window " + window;
    if (control != nullptr) line += ", control " + std::to_string(ControlIdOf(control));
    line += ", id " + std::to_string(textId) + ", language " + language + ": " + what;
    m_problems.push_back(line);
}
