/*
 * Builds the tube-numbering dialog: two check boxes, a group of two radio buttons choosing what
 * identifies a tube, and Ok and Cancel.
 */
#include "forms/num_form_design.h"

#include "forms/design_controls.h"
#include "platform/widgets/caption_fit.h"

namespace {

// A captioned control, placed at its geometry and taking focus only by click.
template <typename Control>
Control* control(QWidget* parent, const QString& caption, QRect geometry)
{
    auto* c = as_caption(new Control(caption, parent));
    c->setGeometry(geometry);
    c->setFocusPolicy(Qt::ClickFocus);  // not a tab stop
    return c;
}

} // namespace

void Num_Form_Design::Setup_Design(QDialog* form)
{
    setup_fixed_dialog(form, "Нумерация пробирок", {504, 210}, arial_font(false));

    Num = control<QCheckBox>(form, "Нумеровать фоновые пробирки", {32, 16, 345, 17});
    Num_separate = control<QCheckBox>(form, "Нумеровать пробирки для каждой тест-системы отдельно", {32, 40, 441, 25});
    Identification = as_caption(new QGroupBox("Использовать в качестве идентификации пробирки :", form));
    Identification->setGeometry(32, 80, 401, 81);
    number = control<QRadioButton>(Identification, "     номер     (поле   'Пробирка')", {32, 24, 313, 17});
    // The only control here reachable by Tab. It starts checked, and since both radio buttons
    // share the group box they are exclusive, so name starts unchecked.
    number->setFocusPolicy(Qt::StrongFocus);
    number->setChecked(true);
    name = control<QRadioButton>(Identification, "     имя    (поле   'Образец')", {32, 48, 337, 17});
    Ok_Button = control<QPushButton>(form, "Ok", {275, 177, 97, 25});
    Cancel_Button = control<QPushButton>(form, "Отмена", {383, 177, 105, 25});
}
