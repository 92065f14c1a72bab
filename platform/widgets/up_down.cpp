/*
 * Two auto-repeating arrow buttons fill the widget's upper and lower halves, and every press goes
 * through Click. Click first takes the associated edit's text as the position when it reads as an
 * integer. It then steps the position by one within the range, writes it back to the edit and
 * calls On_Click.
 */
#include "platform/widgets/up_down.h"

#include "platform/text/text_to_int.h"

#include <QLineEdit>
#include <QToolButton>

#include <algorithm>

namespace {

QToolButton* arrow(QWidget* parent, Qt::ArrowType type)
{
    auto* button = new QToolButton(parent);
    button->setArrowType(type);
    // Auto-repeat emits clicked again and again while the button is held, so one hold steps many
    // times.
    button->setAutoRepeat(true);
    button->setFocusPolicy(Qt::NoFocus);
    button->setIconSize(QSize(7, 7));
    return button;
}

} // namespace

TUpDown::TUpDown(QWidget* parent)
    : QWidget(parent), up_(arrow(this, Qt::UpArrow)), down_(arrow(this, Qt::DownArrow))
{
    connect(up_, &QToolButton::clicked, this, [this] { Click(true); });
    connect(down_, &QToolButton::clicked, this, [this] { Click(false); });
}

void TUpDown::Set_Range(int min, int max)
{
    // Bounds given the wrong way round are put in order, so Set_Range(10, 0) gives 0..10.
    min_ = std::min(min, max);
    max_ = std::max(min, max);
    position_ = std::clamp(position_, min_, max_);
}

void TUpDown::Set_Position(int position)
{
    position_ = std::clamp(position, min_, max_);
    if (associate_)
        associate_->setText(QString::number(position_));
}

void TUpDown::Set_Associate(QLineEdit* edit)
{
    associate_ = edit;
}

void TUpDown::Click(bool up)
{
    if (associate_)
        if (const auto typed = text_to_int(associate_->text()))
            position_ = std::clamp(*typed, min_, max_);
    // Stepping from the ends of the int range stays inside it.
    const int step = up ? (position_ < max_ ? 1 : 0) : (position_ > min_ ? -1 : 0);
    // At an end the step is 0, yet the edit's text is still rewritten and On_Click is still
    // called.
    Set_Position(position_ + step);
    if (On_Click)
        On_Click(up);
}

void TUpDown::resizeEvent(QResizeEvent*)
{
    const int half = height() / 2;
    up_->setGeometry(0, 0, width(), half);
    down_->setGeometry(0, half, width(), height() - half);
}
