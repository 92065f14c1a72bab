#include "forms/design_controls.h"

#include "platform/tcolor.h"

#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

QFont design_font(bool bold)
{
    QFont font("Times New Roman");
    font.setPixelSize(11);
    font.setBold(bold);
    return font;
}

QFont arial_font(bool bold)
{
    QFont font("Arial");
    font.setPixelSize(11);
    font.setBold(bold);
    return font;
}

void set_background(QWidget* widget, unsigned color)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, to_qcolor(color));
    palette.setColor(QPalette::Base, to_qcolor(color));
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}

QLabel* design_label(QWidget* parent, const QString& caption, int left, int top)
{
    auto* label = new QLabel(caption, parent);
    label->move(left, top);
    label->adjustSize();
    return label;
}

QPushButton* design_button(QWidget* parent, const QString& caption, QRect geometry)
{
    auto* button = new QPushButton(caption, parent);
    button->setGeometry(geometry);
    button->setAutoDefault(false);
    return button;
}

QTimer* precise_timer(QObject* parent, int interval_ms)
{
    auto* timer = new QTimer(parent);
    timer->setTimerType(Qt::PreciseTimer);
    timer->setInterval(interval_ms);
    return timer;
}

void setup_fixed_dialog(QDialog* form, const QString& title, QSize size, const QFont& font)
{
    form->setWindowTitle(title);
    form->setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                         | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    form->setFixedSize(size);
    form->setFont(font);
}
