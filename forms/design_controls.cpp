#include "forms/design_controls.h"

#include "platform/widgets/caption_fit.h"
#include "platform/widgets/tcolor.h"

#include <QDialog>
#include <QFontInfo>
#include <QHash>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

namespace {

// A design family that the system may not have is looked up once: every
// later style and size of it names the family that look-up found, which the
// font database finds at once instead of searching its substitutes again.
// The windows look the same, as the same family is drawn. The look-up asks
// for the size and weight the windows draw, so that the face it loads is one
// they use rather than an extra one of the default size.
QFont design_family_font(const QString& family, bool bold)
{
    static QHash<QString, QString> found;
    auto known = found.constFind(family);
    if (known == found.cend()) {
        QFont wanted(family);
        wanted.setPixelSize(11);
        wanted.setBold(bold);
        known = found.insert(family, QFontInfo(wanted).family());
    }
    QFont font(*known);
    font.setPixelSize(11);
    font.setBold(bold);
    return font;
}

} // namespace

QFont design_font(bool bold)
{
    return design_family_font("Times New Roman", bold);
}

QFont arial_font(bool bold)
{
    return design_family_font("Arial", bold);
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
    auto* label = as_caption(new QLabel(caption, parent));
    label->move(left, top);
    label->adjustSize();
    return label;
}

QPushButton* design_button(QWidget* parent, const QString& caption, QRect geometry)
{
    auto* button = as_caption(new QPushButton(caption, parent));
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
