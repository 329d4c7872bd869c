#include "ui/framework/lists/ListAccessibleName.h"

#include <QGroupBox>
#include <QLabel>
#include <QTabBar>
#include <limits>
#include <vector>

#include "ui/framework/DisableSomeTabsCtrl.h"

namespace {

// How far a label's bottom may reach into the control it names.
constexpr int kLabelOverlap = 4;

QString Plain(QString text) {
    return text.remove(QLatin1Char('&')).simplified();
}

// The widgets under parent, or only its own with direct. A reader may ask for a name while a
// window deletes its children (a box closing moves the focus): the slots of the children already
// deleted are null then, which Qt's recursive findChildren steps on.
template <class Widget>
std::vector<const Widget*> LiveChildren(const QObject* parent, bool direct) {
    std::vector<const Widget*> found;
    for (const QObject* child : parent->children()) {
        if (child == nullptr) continue;
        if (const auto* widget = qobject_cast<const Widget*>(child)) found.push_back(widget);
        if (direct) continue;
        const std::vector<const Widget*> below = LiveChildren<Widget>(child, false);
        found.insert(found.end(), below.begin(), below.end());
    }
    return found;
}

QString BoundLabel(const QWidget* control) {
    for (const QLabel* label : LiveChildren<QLabel>(control->window(), false))
        if (label->buddy() == control && !label->text().isEmpty()) return Plain(label->text());
    return {};
}

bool SpansColumnsOf(const QRect& area, const QRect& place) {
    return area.right() >= place.left() && area.left() <= place.right();
}

// Whether another visible control lies between the label and the control below it: the label
// then names that one, not this.
bool ControlBetween(const QWidget* parent, const QWidget* control, const QLabel* label) {
    const QRect place = control->geometry();
    const QRect area = label->geometry();
    for (const QWidget* other : LiveChildren<QWidget>(parent, true)) {
        if (other == control || other == label || other->isHidden() || qobject_cast<const QLabel*>(other) != nullptr)
            continue;
        const QRect between = other->geometry();
        if (SpansColumnsOf(between, place) && between.top() >= area.bottom() && between.bottom() <= place.top())
            return true;
    }
    return false;
}

QString LabelAbove(const QWidget* control) {
    const QWidget* parent = control->parentWidget();
    if (parent == nullptr) return {};
    const QRect place = control->geometry();
    const QLabel* nearest = nullptr;
    int nearestGap = std::numeric_limits<int>::max();
    for (const QLabel* label : LiveChildren<QLabel>(parent, true)) {
        const QRect area = label->geometry();
        if (label->text().trimmed().isEmpty() || label->isHidden()) continue;
        if (area.bottom() > place.top() + kLabelOverlap || !SpansColumnsOf(area, place)) continue;
        const int gap = place.top() - area.bottom();
        if (gap < nearestGap) {
            nearest = label;
            nearestGap = gap;
        }
    }
    if (nearest == nullptr || ControlBetween(parent, control, nearest)) return {};
    return Plain(nearest->text());
}

// The title of the tab the control's page belongs to, whichever tab is selected: a hidden page's
// list is still read, and must not take the shown page's name.
QString TitleOfOwnPage(const QWidget* control) {
    for (const QWidget* page = control; page->parentWidget() != nullptr; page = page->parentWidget()) {
        const auto* tabs = dynamic_cast<const DisableSomeTabsCtrl*>(page->parentWidget());
        if (tabs == nullptr) continue;
        const int tab = tabs->TabOfPage(page);
        if (tab >= 0) return Plain(tabs->TabBar()->tabText(tab));
    }
    return {};
}

}  // namespace

QString ListAccessibleName(const QWidget* control) {
    if (!control->accessibleName().isEmpty()) return control->accessibleName();
    if (QString name = BoundLabel(control); !name.isEmpty()) return name;
    for (const QWidget* above = control->parentWidget(); above != nullptr; above = above->parentWidget())
        if (const auto* group = qobject_cast<const QGroupBox*>(above); group != nullptr && !group->title().isEmpty())
            return Plain(group->title());
    if (QString name = LabelAbove(control); !name.isEmpty()) return name;
    if (QString name = TitleOfOwnPage(control); !name.isEmpty()) return name;
    return Plain(control->window()->windowTitle());
}
