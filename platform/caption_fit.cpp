#include "platform/caption_fit.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QLabel>
#include <QLayout>
#include <QPointer>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSet>
#include <QStyle>
#include <QToolButton>

namespace {

constexpr const char* Caption_Mark = "design_caption";

// Room a push or tool button leaves around its text: its frame and margins.
constexpr int Button_Text_Margin = 8;

// Space a grown caption leaves between itself and a neighbour.
constexpr int Neighbour_Gap = 4;

int text_width(const QWidget* control, QString text)
{
    text.remove(QRegularExpression("&(?=[^&])"));  // the shortcut marks are not drawn
    int widest = 0;
    for (const QString& line : text.split(u'\n'))
        widest = std::max(widest, control->fontMetrics().horizontalAdvance(line));
    return widest;
}

// The width a control needs to show its text whole; 0 when it has nothing to fit.
int needed_width(const QWidget* control)
{
    if (const auto* label = qobject_cast<const QLabel*>(control)) {
        if (label->text().isEmpty() || label->wordWrap() || !label->pixmap().isNull())
            return 0;
        return label->sizeHint().width();
    }
    const auto* button = qobject_cast<const QAbstractButton*>(control);
    if (!button || button->text().isEmpty())
        return 0;
    if (qobject_cast<const QCheckBox*>(button) || qobject_cast<const QRadioButton*>(button))
        return button->sizeHint().width();
    if (const auto* tool = qobject_cast<const QToolButton*>(button);
        tool && tool->toolButtonStyle() == Qt::ToolButtonIconOnly && !tool->icon().isNull())
        return 0;
    const int icon = button->icon().isNull() ? 0 : button->iconSize().width() + 4;
    return text_width(button, button->text()) + icon + Button_Text_Margin;
}

Qt::Alignment horizontal_alignment(const QWidget* control)
{
    if (const auto* label = qobject_cast<const QLabel*>(control))
        return QStyle::visualAlignment(label->layoutDirection(), label->alignment()) & Qt::AlignHorizontal_Mask;
    return Qt::AlignLeft;
}

// The places a control must not cover: the other controls of its holder that
// are shown, or hidden but placed to be shown later. One that lies wholly
// under the control is its ground, not a neighbour.
QList<QRect> neighbours(const QWidget* control)
{
    const QWidget* holder = control->parentWidget();
    QList<QRect> places;
    for (const QObject* child : holder->children()) {
        const auto* other = qobject_cast<const QWidget*>(child);
        if (!other || other == control || other->isWindow())
            continue;
        const bool placed = other->testAttribute(Qt::WA_Moved) || other->testAttribute(Qt::WA_Resized);
        const QRect place = other->geometry();
        if ((!other->isHidden() || placed) && holder->rect().intersects(place)
            && !place.contains(control->geometry()))
            places << place;
    }
    return places;
}

bool covers_any(const QRect& place, const QList<QRect>& others)
{
    return std::any_of(others.begin(), others.end(), [&](const QRect& other) { return other.intersects(place); });
}

// The columns free for `place` in its row: from the nearest neighbour on the
// side of `anchor` (the x the control keeps) to the nearest on the other
// side, `gap` away from each.
std::pair<int, int> free_columns(const QRect& place, int anchor, const QList<QRect>& others, int holder_width, int gap)
{
    int left = 0;
    int right = holder_width - 1;
    for (const QRect& other : others) {
        if (other.bottom() < place.top() || other.top() > place.bottom())
            continue;  // another row
        if (other.center().x() < anchor)
            left = std::max(left, other.right() + 1 + gap);
        else
            right = std::min(right, other.left() - 1 - gap);
    }
    return {left, std::max(left, right)};
}

// The height of a label's text broken into lines `width` wide, with its frame.
int wrapped_height(const QLabel* label, int width)
{
    const int frame_width = label->width() - label->contentsRect().width();
    const int frame_height = label->height() - label->contentsRect().height();
    const QRect lines = label->fontMetrics().boundingRect(QRect(0, 0, width - frame_width, QWIDGETSIZE_MAX),
                                                          int(label->alignment()) | Qt::TextWordWrap, label->text());
    return lines.height() + frame_height;
}

// A label wider than its free columns breaks into lines across them and grows
// down (up, where its holder ends below it) where nothing else lies; false
// when there is no such room.
bool wrap(QLabel* label, int left, int right, const QList<QRect>& others)
{
    const int width = right - left + 1;
    QRect place(left, label->y(), width, std::max(label->height(), wrapped_height(label, width)));
    const int holder_height = label->parentWidget()->height();
    if (place.bottom() >= holder_height)
        place.moveBottom(holder_height - 1);  // up, where the holder ends below it
    if (place.top() < 0 || covers_any(place, others))
        return false;
    label->setWordWrap(true);
    label->setMaximumSize(std::max(label->maximumWidth(), width), QWIDGETSIZE_MAX);
    label->setGeometry(place);
    return true;
}

void fit(QWidget* control)
{
    const int needed = needed_width(control);
    if (needed <= 0)
        return;
    const int holder_width = control->parentWidget()->width();
    const QList<QRect> others = neighbours(control);
    QRect place = control->geometry();
    const bool inside = place.left() >= 0 && place.right() < holder_width;
    if (needed <= place.width() && inside && !covers_any(place, others))
        return;

    const Qt::Alignment alignment = horizontal_alignment(control);
    const bool keeps_left = !(alignment & (Qt::AlignRight | Qt::AlignHCenter));
    const int anchor = keeps_left ? place.left() : (alignment & Qt::AlignRight) ? place.right() : place.center().x();
    const auto [left, right] = free_columns(place, anchor, others, holder_width, 0);
    const int room = right - left + 1;
    if (auto* label = qobject_cast<QLabel*>(control); label && needed > room) {
        // Its lines start where it stands (end there, when right-aligned), or
        // else use the whole row.
        const int from = keeps_left ? std::max(left, place.left()) : left;
        const int to = (alignment & Qt::AlignRight) ? std::min(right, place.right()) : right;
        if (wrap(label, from, to, others) || wrap(label, left, right, others))
            return;
    }

    const int width = std::min(std::max(needed, place.width()), room);
    const int growth = width - place.width();
    if (keeps_left)
        place.setRight(place.right() + growth);
    else if (alignment & Qt::AlignRight)
        place.setLeft(place.left() - growth);
    else
        place.adjust(-growth / 2, 0, growth - growth / 2, 0);
    // Where a neighbour or an edge is in the way, it moves aside, a little
    // apart from its neighbours where there is room for that.
    if (place.left() < left || place.right() > right) {
        auto [spaced_left, spaced_right] = free_columns(place, anchor, others, holder_width, Neighbour_Gap);
        if (spaced_right - spaced_left + 1 < width)
            std::tie(spaced_left, spaced_right) = std::pair{left, right};
        if (place.right() > spaced_right)
            place.moveRight(spaced_right);
        if (place.left() < spaced_left)
            place.moveLeft(spaced_left);
    }
    control->setMaximumWidth(std::max(control->maximumWidth(), place.width()));
    control->setGeometry(place);
}

void fit_captions(QWidget* window)
{
    for (QWidget* control : window->findChildren<QWidget*>()) {
        const QWidget* holder = control->parentWidget();
        if (is_caption(control) && control->isVisible() && control->window() == window && holder && !holder->layout())
            fit(control);
    }
}

class Caption_Fitter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const bool changes = event->type() == QEvent::Show || event->type() == QEvent::LayoutRequest;
        if (changes && watched->isWidgetType())
            schedule(static_cast<QWidget*>(watched)->window());
        return false;
    }

private:
    // One fit per window once the events now waiting, the handlers that set
    // its captions among them, have run.
    void schedule(QWidget* window)
    {
        if (pending_.contains(window))
            return;
        pending_.insert(window);
        QMetaObject::invokeMethod(
            this,
            [this, window, alive = QPointer<QWidget>(window)] {
                pending_.remove(window);
                if (alive && alive->isVisible())
                    fit_captions(alive);
            },
            Qt::QueuedConnection);
    }

    QSet<const QWidget*> pending_;
};

} // namespace

void mark_caption(QWidget* control)
{
    control->setProperty(Caption_Mark, true);
}

bool is_caption(const QWidget* control)
{
    return control->property(Caption_Mark).toBool();
}

void keep_captions_fitted(QApplication& application)
{
    application.installEventFilter(new Caption_Fitter(&application));
}
