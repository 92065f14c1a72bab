#include "platform/widgets/caption_fit.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDataStream>
#include <QEvent>
#include <QFontInfo>
#include <QGroupBox>
#include <QHash>
#include <QLabel>
#include <QLayout>
#include <QPointer>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSet>
#include <QStyle>
#include <QToolButton>

#include <optional>

namespace {

constexpr const char* Caption_Mark = "design_caption";

// A window's state as its last fitting left it (window_state).
constexpr const char* Fitted_State = "design_captions_fitted";

// Room a push or tool button leaves around its text: its frame and margins.
constexpr int Button_Text_Margin = 8;

// Space a grown caption leaves between itself and a neighbour.
constexpr int Neighbour_Gap = 4;

// The smallest characters a caption is made smaller to where no room holds
// it whole at its font.
constexpr int Smallest_Pixel_Size = 6;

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
    if (const auto* box = qobject_cast<const QGroupBox*>(control))
        return box->title().isEmpty() ? 0 : box->minimumSizeHint().width();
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

// The height a label on one line needs to show its text whole, its
// characters' tails among it; 0 when it has nothing to fit.
int needed_height(const QWidget* control)
{
    const auto* label = qobject_cast<const QLabel*>(control);
    if (!label || label->text().isEmpty() || label->wordWrap() || !label->pixmap().isNull())
        return 0;
    return label->sizeHint().height();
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

// The height of a label's text broken into lines `width` wide, with its
// frame; none when a word is wider than the lines, which would cut it.
std::optional<int> wrapped_height(const QLabel* label, int width)
{
    const int frame_width = label->width() - label->contentsRect().width();
    const int frame_height = label->height() - label->contentsRect().height();
    const int line_width = width - frame_width;
    const QRect lines = label->fontMetrics().boundingRect(QRect(0, 0, line_width, QWIDGETSIZE_MAX),
                                                          int(label->alignment()) | Qt::TextWordWrap, label->text());
    if (lines.width() > line_width)
        return std::nullopt;
    return lines.height() + frame_height;
}

// A label wider than its free columns breaks into lines across them and grows
// down (up, where its holder ends below it) where nothing else lies; false
// when there is no such room or a word is wider than the columns.
bool wrap(QLabel* label, int left, int right, const QList<QRect>& others)
{
    const int width = right - left + 1;
    const std::optional<int> height = wrapped_height(label, width);
    if (!height)
        return false;
    QRect place(left, label->y(), width, std::max(label->height(), *height));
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

// Makes a caption's characters smaller until its text needs no more than
// `room`; returns the width it then needs.
int shrink(QWidget* control, int room)
{
    control->setFont(font_to_fit(control->font(), room, [control](const QFont& font) {
        control->setFont(font);
        return needed_width(control);
    }));
    return needed_width(control);
}

// A label lower than its text grows about its middle (from its top or
// bottom, where its text is aligned there), unless it would then cover a
// neighbour or leave its holder.
QRect grown_to_height(const QWidget* control, const QRect& place, const QList<QRect>& others)
{
    const int growth = needed_height(control) - place.height();
    if (growth <= 0)
        return place;
    const Qt::Alignment alignment = static_cast<const QLabel*>(control)->alignment();
    QRect taller = place;
    if (alignment & Qt::AlignTop)
        taller.setBottom(place.bottom() + growth);
    else if (alignment & Qt::AlignBottom)
        taller.setTop(place.top() - growth);
    else
        taller.adjust(0, -growth / 2, 0, growth - growth / 2);
    const bool inside = taller.top() >= 0 && taller.bottom() < control->parentWidget()->height();
    return inside && !covers_any(taller, others) ? taller : place;
}

// What fitting changed on a caption, kept to be undone before the next
// fitting: each fitting starts from the design's place and font, so that a
// window fits alike whatever it showed before.
struct Fit_Record {
    QWidget* control = nullptr;
    QRect design;                      // its place before fitting
    QRect fitted;                      // the place fitting gave it
    QSize maximum;                     // its maximum size before fitting
    bool sized_to_text = false;        // a label as wide as its text, as its handlers size it
    bool wrapped = false;              // fitting broke it into lines
    bool had_own_font = false;         // its font before fitting was its own, not its holder's
    QFont own_font;
    std::optional<QFont> fitted_font;  // the smaller font fitting gave it
};

// Undoes a fitting; what others changed since stays. A label resized since
// was sized to its text by its handlers, which size a label broken into lines
// otherwise: it is sized to its text on one line. Returns whether the
// caption is sized to its text.
bool restore(const Fit_Record& fit)
{
    QWidget* control = fit.control;
    if (auto* label = qobject_cast<QLabel*>(control); label && fit.wrapped)
        label->setWordWrap(false);
    if (fit.fitted_font && control->font() == *fit.fitted_font)
        control->setFont(fit.had_own_font ? fit.own_font : QFont());
    control->setMaximumSize(fit.maximum);
    const QRect now = control->geometry();
    // Moved since (by its anchors): its design place moves along.
    QRect place(fit.design.topLeft() + (now.topLeft() - fit.fitted.topLeft()), fit.design.size());
    const bool resized = now.size() != fit.fitted.size();
    const bool sized_to_text = fit.sized_to_text || (resized && qobject_cast<QLabel*>(control));
    if (sized_to_text)
        place.setSize(control->sizeHint());
    else if (resized)
        place.setSize(now.size());
    control->setGeometry(place);
    return sized_to_text;
}

// Fits one caption; what it changed, if anything. `sized_to_text` carries
// over what an earlier fitting found before it changed the caption.
std::optional<Fit_Record> fit(QWidget* control, std::optional<bool> sized_to_text)
{
    int needed = needed_width(control);
    if (needed <= 0)
        return std::nullopt;
    const int holder_width = control->parentWidget()->width();
    const QList<QRect> others = neighbours(control);
    QRect place = control->geometry();
    const bool inside = place.left() >= 0 && place.right() < holder_width;
    if (needed <= place.width() && needed_height(control) <= place.height() && inside && !covers_any(place, others))
        return std::nullopt;

    auto* label = qobject_cast<QLabel*>(control);
    Fit_Record record;
    record.control = control;
    record.design = place;
    record.maximum = control->maximumSize();
    record.sized_to_text = sized_to_text.value_or(label && !label->wordWrap() && place.size() == label->sizeHint());
    record.had_own_font = control->testAttribute(Qt::WA_SetFont);
    record.own_font = control->font();

    const Qt::Alignment alignment = horizontal_alignment(control);
    const bool keeps_left = !(alignment & (Qt::AlignRight | Qt::AlignHCenter));
    const int anchor = keeps_left ? place.left() : (alignment & Qt::AlignRight) ? place.right() : place.center().x();
    const auto [left, right] = free_columns(place, anchor, others, holder_width, 0);
    const int room = right - left + 1;
    if (label && needed > room) {
        // Its lines start where it stands (end there, when right-aligned), or
        // else use the whole row.
        const int from = keeps_left ? std::max(left, place.left()) : left;
        const int to = (alignment & Qt::AlignRight) ? std::min(right, place.right()) : right;
        if (wrap(label, from, to, others) || wrap(label, left, right, others)) {
            record.wrapped = true;
            record.fitted = label->geometry();
            return record;
        }
    }
    // Where neither its row nor lines hold its text, smaller characters do.
    if (needed > room) {
        needed = shrink(control, room);
        record.fitted_font = control->font();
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
    place = grown_to_height(control, place, others);
    control->setMaximumSize(std::max(control->maximumWidth(), place.width()),
                            std::max(control->maximumHeight(), place.height()));
    control->setGeometry(place);
    record.fitted = place;
    return record;
}

// What fitting depends on and changes in a window: the places of its
// controls, and its captions' texts, fonts and lines.
QByteArray window_state(const QWidget* window)
{
    QByteArray state;
    QDataStream out(&state, QIODevice::WriteOnly);
    out << window->size();
    for (const QWidget* control : window->findChildren<QWidget*>()) {
        if (control->window() != window)
            continue;
        out << control->geometry() << control->isHidden();
        if (is_caption(control)) {
            const auto* label = qobject_cast<const QLabel*>(control);
            const auto* box = qobject_cast<const QGroupBox*>(control);
            out << (box ? box->title() : control->property("text").toString()) << control->font()
                << (label && label->wordWrap());
        }
    }
    return state;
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

    // Undoes the window's last fitting and fits it anew, unless nothing
    // changed since: its own changes ask for a fitting again.
    void fit_captions(QWidget* window)
    {
        if (window->property(Fitted_State).toByteArray() == window_state(window))
            return;
        QHash<const QObject*, bool> sized_to_text;
        for (auto record = records_.begin(); record != records_.end();) {
            if (record->control->window() != window) {
                ++record;
                continue;
            }
            sized_to_text.insert(record.key(), restore(*record));
            record = records_.erase(record);
        }
        for (QWidget* control : window->findChildren<QWidget*>()) {
            const QWidget* holder = control->parentWidget();
            if (!is_caption(control) || !control->isVisible() || control->window() != window || !holder
                || holder->layout())
                continue;
            const auto known = sized_to_text.constFind(control);
            const auto record = fit(control, known == sized_to_text.cend() ? std::nullopt : std::optional(*known));
            if (record) {
                records_.insert(control, *record);
                connect(control, &QObject::destroyed, this, &Caption_Fitter::forget, Qt::UniqueConnection);
            }
        }
        window->setProperty(Fitted_State, window_state(window));
    }

    void forget(QObject* control) { records_.remove(control); }

    QSet<const QWidget*> pending_;
    QHash<const QObject*, Fit_Record> records_;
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

QFont font_to_fit(QFont font, int room, const std::function<int(const QFont&)>& needed)
{
    int pixels = QFontInfo(font).pixelSize();
    while (needed(font) > room && pixels > Smallest_Pixel_Size)
        font.setPixelSize(--pixels);
    return font;
}

QFont font_to_fit(const QFont& font, int room, const QString& text)
{
    return font_to_fit(font, room, [&text](const QFont& in) { return QFontMetrics(in).horizontalAdvance(text); });
}
