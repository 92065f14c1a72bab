/*
 * Builds the colours, fonts and language dialog: a tab of clickable colour swatches with captions,
 * a tab of font and language buttons with two painted flags, and Ok and Cancel. TShape is the
 * swatch: it paints its stored colour inside a black border and signals a completed click.
 */
#include "forms/color_form_design.h"
#include "forms/design_controls.h"

#include "forms/main_form_design.h"

#include <QMouseEvent>
#include <QPainter>

TShape::TShape(QWidget* parent) : QWidget(parent)
{
    // Every swatch is 30 x 10, because shape() only moves it.
    resize(30, 10);
    setCursor(Qt::PointingHandCursor);
}

void TShape::Set_Brush_Color(TColor color)
{
    // The new colour shows at the next paintEvent, which update() schedules.
    brush_ = color;
    update();
}

void TShape::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setPen(Qt::black);
    painter.setBrush(to_qcolor(brush_));
    // The outline is drawn one pixel in from the right and bottom so that all four edges stay
    // inside the widget: at 30 x 10 it spans pixels 0 to 29 across and 0 to 9 down.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

void TShape::mouseReleaseEvent(QMouseEvent* event)
{
    // Qt sends the release to the widget that got the press, even when the pointer is outside it,
    // so this check ignores a press that was dragged off the swatch.
    if (rect().contains(event->position().toPoint()))
        emit Mouse_Up();
}

namespace {


TShape* shape(QWidget* parent, int left, int top)
{
    auto* s = new TShape(parent);
    s->move(left, top);
    return s;
}


// The flags of the two interface languages, 32 x 32 with the flag across the middle.
QPixmap flag(bool english)
{
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    // The 30 x 20 field is centred in the 32 x 32 pixmap, with 6 px above and below; the rest
    // stays transparent.
    const QRect field(1, 6, 30, 20);
    if (english) {
        painter.fillRect(field, QColor(0x01, 0x21, 0x69));
        // Without this clip, the 5 px diagonal pens would spill into the transparent margin.
        painter.setClipRect(field);
        painter.setPen(QPen(Qt::white, 5));
        painter.drawLine(field.topLeft(), field.bottomRight() + QPoint(1, 1));
        painter.drawLine(field.bottomLeft() + QPoint(0, 1), field.topRight() + QPoint(1, 0));
        painter.setPen(QPen(QColor(0xC8, 0x10, 0x2E), 2));
        painter.drawLine(field.topLeft(), field.bottomRight() + QPoint(1, 1));
        painter.drawLine(field.bottomLeft() + QPoint(0, 1), field.topRight() + QPoint(1, 0));
        // The white cross, x 13 to 18 and y 13 to 18, is centred on the field's middle at 15.5.
        // The red cross, 14 to 17, sits inside it.
        painter.fillRect(QRect(13, 6, 6, 20), Qt::white);
        painter.fillRect(QRect(1, 13, 30, 6), Qt::white);
        painter.fillRect(QRect(14, 6, 4, 20), QColor(0xC8, 0x10, 0x2E));
        painter.fillRect(QRect(1, 14, 30, 4), QColor(0xC8, 0x10, 0x2E));
        painter.setClipping(false);
    } else {
        // 20 / 3 gives 6, so the stripes are 6, 6 and the remaining 8 pixels high.
        const int stripe = field.height() / 3;
        painter.fillRect(QRect(field.left(), field.top(), field.width(), stripe), Qt::white);
        painter.fillRect(QRect(field.left(), field.top() + stripe, field.width(), stripe), QColor(0x00, 0x39, 0xA6));
        painter.fillRect(QRect(field.left(), field.top() + 2 * stripe, field.width(), field.height() - 2 * stripe),
                         QColor(0xD5, 0x2B, 0x1E));
    }
    painter.setPen(Qt::gray);
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(field.adjusted(0, 0, -1, -1));
    return pixmap;
}

QLabel* flag_label(QWidget* parent, bool english)
{
    auto* l = new QLabel(parent);
    l->setGeometry(256, 88, 32, 32);
    l->setPixmap(flag(english));
    return l;
}

} // namespace

void Color_Form_Design::Setup_Design(QDialog* form)
{
    setup_fixed_dialog(form, "Оформление результатов", {437, 236}, design_font(true));

    PageControl1 = new QTabWidget(form);
    PageControl1->setGeometry(8, 8, 421, 187);
    TabSheet1 = new QWidget;
    TabSheet2 = new QWidget;
    PageControl1->addTab(TabSheet1, "Цветовое оформление результатов");
    PageControl1->addTab(TabSheet2, "Шрифты");
    // The fonts tab is the one shown when the dialog opens.
    PageControl1->setCurrentWidget(TabSheet2);

    Pozitive_ = shape(TabSheet1, 32, 24);
    Negative_ = shape(TabSheet1, 32, 40);
    Warning_ = shape(TabSheet1, 32, 56);
    No__ = shape(TabSheet1, 32, 72);
    Calibr_ = shape(TabSheet1, 32, 88);
    Fam_ = shape(TabSheet1, 264, 24);
    Hex_ = shape(TabSheet1, 264, 40);
    Label9 = design_label(TabSheet1, "Положительный результат", 72, 22);
    Label10 = design_label(TabSheet1, "Отрицательный результат", 72, 38);
    Label11 = design_label(TabSheet1, "Сомнительный результат", 72, 54);
    Label12 = design_label(TabSheet1, "Недостоверный результат", 72, 70);
    Label13 = design_label(TabSheet1, "Фоновые пробирки", 72, 86);
    Label14 = design_label(TabSheet1, "Специфика", 304, 22);
    Label15 = design_label(TabSheet1, "ВК", 304, 38);

    Button_Font_Result = design_button(TabSheet2, "", {16, 8, 201, 33});
    Button_Font_Application = design_button(TabSheet2, "", {16, 48, 201, 33});
    Change_Lang = design_button(TabSheet2, "Сменить язык", {16, 88, 201, 33});
    Label1 = design_label(TabSheet2, "Шрифт результатов", 232, 17);
    Label2 = design_label(TabSheet2, "Шрифт приложения", 232, 57);
    Label3 = design_label(TabSheet2, "(После смены шрифта рекомендуется перезагрузить приложение...)", 16, 136);
    Rus_ = flag_label(TabSheet2, false);
    Eng_ = flag_label(TabSheet2, true);
    // Both flags share the place at 256, 88, so stacking order decides which one shows.
    Eng_->raise();

    Ok_Button = design_button(form, "Ok", {217, 203, 97, 25});
    Cancel_Button = design_button(form, "Отмена", {320, 203, 97, 25});
    for (QPushButton* b : {Ok_Button, Cancel_Button})
        b->setFocusPolicy(Qt::ClickFocus);  // not tab stops
}
