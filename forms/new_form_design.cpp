/*
 * Builds the new-protocol dialog on a fixed-size QDialog: an operator list and a protocol number
 * with a spin control, a grid of the protocol's rows, four buttons to its right and two hidden
 * editors. Two 14-pixel marks, a green check and a red cross, are drawn here for the grid's first
 * column. The buttons are placed from the grid's width after its columns are set, so the grid must
 * be sized first.
 */
#include "forms/new_form_design.h"
#include "forms/design_controls.h"

#include "forms/main_form_design.h"
#include "forms/test_form_design.h"
#include "platform/widgets/combo_box.h"
#include "platform/widgets/string_grid.h"
#include "platform/widgets/tcolor.h"
#include "platform/widgets/up_down.h"

#include <QHeaderView>
#include <QPainter>

namespace {

// A design button with a pointing cursor that takes focus only by click, so Tab skips it.
QPushButton* button(QWidget* parent, const QString& caption, QRect geometry)
{
    auto* b = design_button(parent, caption, geometry);
    b->setCursor(Qt::PointingHandCursor);
    b->setFocusPolicy(Qt::ClickFocus);
    return b;
}


QPixmap row_mark(bool correct)
{
    // Filled transparent first because a new pixmap's contents are undefined; afterwards only the
    // drawn stroke shows.
    QPixmap pixmap(14, 14);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    if (correct) {
        painter.setPen(QPen(QColor(0, 150, 0), 2.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.drawPolyline(QPolygonF({{2.5, 7.5}, {5.5, 10.5}, {11.5, 3.5}}));
    } else {
        painter.setPen(QPen(QColor(210, 30, 30), 2.5, Qt::SolidLine, Qt::RoundCap));
        painter.drawLine(QPointF(3.5, 3.5), QPointF(10.5, 10.5));
        painter.drawLine(QPointF(10.5, 3.5), QPointF(3.5, 10.5));
    }
    return pixmap;
}

} // namespace

QPixmap correct_row_mark()
{
    return row_mark(true);
}

QPixmap faulty_row_mark()
{
    return row_mark(false);
}

void New_Form_Design::Setup_Design(QDialog* form)
{
    setup_fixed_dialog(form, "Создание протокола", {678, 296}, design_font(true));

    Label1 = design_label(form, "Оператор:", 8, 13);
    Operator_Box = new QComboBox(form);
    Operator_Box->setGeometry(72, 8, 180, 22);
    Operator_Box->setFont(arial_font(true));
    Label2 = design_label(form, "Протокол №:", 272, 13);
    Num_protocol = new QLineEdit("0", form);
    Num_protocol->setGeometry(352, 8, 64, 22);
    // Tied to Num_protocol, which starts at "0", with a range of 0 to 100.
    UpDown1 = new TUpDown(form);
    UpDown1->setGeometry(416, 8, 15, 22);
    UpDown1->Set_Range(0, 100);
    UpDown1->Set_Associate(Num_protocol);

    // The seven widths sum to 511, and Set_ClientWidth receives that sum after the 100-pixel width
    // from setGeometry.
    Grid = new TStringGrid(7, 10, form);
    Grid->Set_DefaultRowHeight(18);
    const int widths[] = {22, 46, 45, 102, 88, 49, 159};
    int width = 0;
    for (int c = 0; c < 7; ++c) {
        Grid->Set_ColWidth(c, widths[c]);
        width += widths[c];
    }
    Grid->setGeometry(8, 40, 100, 248);
    Grid->Set_ClientWidth(width);
    Grid->Set_Colors(to_qcolor(0xC8D0D4), to_qcolor(clInfoBk));
    Grid->setSelectionBehavior(QAbstractItemView::SelectItems);
    Grid->setTabKeyNavigation(false);

    // Read after Set_ClientWidth, so the buttons start 12 pixels right of the grid's final edge
    // and stretch to 8 pixels from the dialog's right. For a grid 515 wide, right = 8 + 515 + 12 =
    // 535 and button_width = 678 − 535 − 8 = 135.
    const int right = Grid->x() + Grid->width() + 12;
    const int button_width = form->width() - right - 8;
    Add_Button = button(form, "Добавить", {right, 40, button_width, 25});
    Delete_Button = button(form, "Удалить", {right, 72, button_width, 25});
    Ok_Button = button(form, "Ok", {right, 231, button_width, 25});
    Cancel_Button = button(form, "Отмена", {right, 263, button_width, 25});

    Test_Box = new TCombo_Box(form);
    Test_Box->setFont(arial_font(false));
    Test_Box->Set_Item_Height(14);
    Test_Box->hide();

    // Hidden; range 1 to 10, starting at 1.
    Up_down = new TUpDown(form);
    Up_down->Set_Range(1, 10);
    Up_down->Set_Position(1);
    Up_down->hide();
}
