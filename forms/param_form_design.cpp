/*
 * Builds the device-parameters dialog at fixed coordinates. It makes eight rows, each a label, a
 * bold value edit and arrows beside it, stacked by row_top. Below them come a box of two disabled
 * check boxes, a sunken rule and the Ok and Cancel buttons. The helpers in the anonymous namespace
 * only place and style one row's widgets; Setup_Design calls them row by row and keeps each widget
 * in its member. Every widget is parented to the form or to the group box.
 */
#include "forms/param_form_design.h"

#include "forms/design_controls.h"
#include "platform/widgets/caption_fit.h"
#include "platform/widgets/tcolor.h"
#include "platform/widgets/up_down.h"

namespace {

constexpr TColor clRed = 0x0000FF;
constexpr TColor clGreen = 0x008000;

constexpr int Edit_Left = 296;
// Rows are 28 pixels apart, so a 21-pixel edit leaves a 7-pixel gap; row 7 starts at 12 + 7 × 28 =
// 208.
constexpr int Row_Height = 28;

int row_top(int row)
{
    return 12 + row * Row_Height;
}

// The caller picks the text colour by row: the first-tube offset is red, the FAM rows blue, the
// HEX rows green and the error row black.
QLineEdit* value_edit(QWidget* form, int row, TColor text_colour)
{
    auto* edit = new QLineEdit(form);
    edit->setGeometry(Edit_Left, row_top(row), 81, 21);
    QFont bold = edit->font();
    bold.setBold(true);
    edit->setFont(bold);
    set_background(edit, clInfoBk);
    QPalette palette = edit->palette();
    palette.setColor(QPalette::Text, to_qcolor(text_colour));
    edit->setPalette(palette);
    return edit;
}

TUpDown* arrows(QWidget* form, int row, int min, int max, QLineEdit* associate)
{
    auto* arrows = new TUpDown(form);
    // The arrows sit flush against the 81-pixel edit: 296 + 81 = 377, ending at 393, inside the
    // 410-wide dialog.
    arrows->setGeometry(Edit_Left + 81, row_top(row), 16, 21);
    arrows->Set_Range(min, max);
    arrows->Set_Associate(associate);
    return arrows;
}

} // namespace

void Param_Form_Design::Setup_Design(QDialog* form)
{
    form->setObjectName("TParam_Form");
    setup_fixed_dialog(form, "Параметры прибора", {410, 345}, arial_font(false));

    // Each label sits 3 pixels below its row top so that its text lines up with the 21-pixel edit
    // beside it.
    Label1 = design_label(form, "Смещение первой пробирки", 16, row_top(0) + 3);
    Offset = value_edit(form, 0, clRed);
    UpDown_Offset = arrows(form, 0, 0, 1000, Offset);

    Label2 = design_label(form, "Усиление канала  FAM", 16, row_top(1) + 3);
    Coef_fam = value_edit(form, 1, clBlue);
    // The two gain rows pass no associate, and their ranges differ from each other: FAM gain runs
    // from -1000 to 1000, HEX gain from 0 to 100.
    UpDown_Coef_fam = arrows(form, 1, -1000, 1000, nullptr);

    Label6 = design_label(form, "Смещение канала  FAM", 16, row_top(2) + 3);
    Offset_Fam = value_edit(form, 2, clBlue);
    UpDown_Offset_Fam = arrows(form, 2, 0, 1000, Offset_Fam);

    Label3 = design_label(form, "Усиление канала  HEX", 16, row_top(3) + 3);
    Coef_hex = value_edit(form, 3, clGreen);
    UpDown_Coef_hex = arrows(form, 3, 0, 100, nullptr);

    Label7 = design_label(form, "Смещение канала  HEX", 16, row_top(4) + 3);
    Offset_Hex = value_edit(form, 4, clGreen);
    UpDown_Offset_Hex = arrows(form, 4, 0, 1000, Offset_Hex);

    Label4 = design_label(form, "Фоновое значение канала  FAM", 16, row_top(5) + 3);
    Fon_fam = value_edit(form, 5, clBlue);
    UpDown_Fon_fam = arrows(form, 5, 0, 1000, Fon_fam);

    Label5 = design_label(form, "Фоновое значение канала  HEX", 16, row_top(6) + 3);
    Fon_hex = value_edit(form, 6, clGreen);
    UpDown_Fon_hex = arrows(form, 6, 0, 1000, Fon_hex);

    Label8 = design_label(form, "Погрешность в показаниях фоновых пробирок", 16, row_top(7) + 3);
    Err_fon = value_edit(form, 7, clBlack);
    UpDown_Err_fon = arrows(form, 7, 0, 100, Err_fon);

    GroupBox1 = new QGroupBox(form);
    // The box goes below row 7: row_top(8) is 236, so the box spans 238 to 294, the rule lies at
    // 302 and the buttons start at 309.
    GroupBox1->setGeometry(16, row_top(8) + 2, 378, 56);
    enable_multiplex = as_caption(new QCheckBox("    Использование коммутатора К-232", GroupBox1));
    enable_multiplex->setGeometry(12, 8, 350, 17);
    enable_multiplex->setEnabled(false);
    disable_BK = as_caption(new QCheckBox("    Отключение из рассмотрения ВК", GroupBox1));
    disable_BK->setGeometry(12, 31, 350, 17);
    disable_BK->setEnabled(false);

    Panel1 = new QFrame(form);
    Panel1->setGeometry(16, row_top(8) + 66, 378, 2);
    Panel1->setFrameStyle(QFrame::HLine | QFrame::Sunken);
    Panel1->setFocusPolicy(Qt::ClickFocus);

    Ok_Button = design_button(form, "Ok", {190, 309, 97, 25});
    Cancel_Button = as_caption(new QToolButton(form));
    Cancel_Button->setText("Отмена");
    Cancel_Button->setGeometry(297, 309, 97, 25);
    Cancel_Button->setFocusPolicy(Qt::NoFocus);  // a speed button takes no focus
}
