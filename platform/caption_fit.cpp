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
#include <QStyle>
#include <QToolButton>

namespace {

// Room a push or tool button leaves around its text: its frame and margins.
constexpr int Button_Text_Margin = 8;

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

// A label wider than what holds it breaks into lines from where it stands to
// the holder's edge, and grows down as far as its lines need (up, where the
// holder ends below it).
void wrap(QLabel* label, int room)
{
    label->setWordWrap(true);
    label->setMaximumSize(std::max(label->maximumWidth(), room), QWIDGETSIZE_MAX);
    QRect place(label->pos(), QSize(room, std::max(label->height(), label->heightForWidth(room))));
    const int holder_height = label->parentWidget()->height();
    if (place.bottom() >= holder_height)
        place.moveBottom(std::max(holder_height - 1, place.height() - 1));
    label->setGeometry(place);
}

void fit(QWidget* control)
{
    const int needed = needed_width(control);
    const int holder_width = control->parentWidget()->width();
    const int room = holder_width - std::max(control->x(), 0);
    if (needed <= 0 || needed <= std::min(control->width(), room))
        return;
    if (auto* label = qobject_cast<QLabel*>(control); label && needed > holder_width) {
        wrap(label, room);
        return;
    }
    const int growth = std::max(needed - control->width(), 0);
    QRect place = control->geometry();
    const Qt::Alignment alignment = horizontal_alignment(control);
    if (alignment & Qt::AlignRight)
        place.setLeft(place.left() - growth);
    else if (alignment & Qt::AlignHCenter)
        place.adjust(-growth / 2, 0, growth - growth / 2, 0);
    else
        place.setRight(place.right() + growth);
    // A control that reaches past the edge of what holds it moves back inside.
    if (place.right() >= holder_width)
        place.moveRight(std::max(holder_width - 1, place.width() - 1));
    if (place.left() < 0)
        place.moveLeft(0);
    control->setMaximumWidth(std::max(control->maximumWidth(), place.width()));
    control->setGeometry(place);
}

class Caption_Fitter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const bool changes = event->type() == QEvent::Show || event->type() == QEvent::FontChange;
        if (changes && watched->isWidgetType() && static_cast<QWidget*>(watched)->isWindow()) {
            QPointer<QWidget> window = static_cast<QWidget*>(watched);
            QMetaObject::invokeMethod(
                this,
                [window] {
                    if (window)
                        fit_captions(window);
                },
                Qt::QueuedConnection);
        }
        return false;
    }
};

} // namespace

void fit_captions(QWidget* window)
{
    for (QWidget* control : window->findChildren<QWidget*>()) {
        const QWidget* holder = control->parentWidget();
        if (control->window() == window && holder && !holder->layout())
            fit(control);
    }
}

void keep_captions_fitted(QApplication& application)
{
    application.installEventFilter(new Caption_Fitter(&application));
}
