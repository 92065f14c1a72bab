/*
 * Builds the operators-and-folders dialog on a fixed-size QDialog: the operator list, edit fields
 * for a name and its folder with a browse button, and Ok and Cancel. Both edit fields get a
 * Storable_Text_Validator, and an explicit tab order runs through the edits and buttons.
 */
#include "forms/operator_form_design.h"
#include "forms/design_controls.h"

#include "forms/main_form_design.h"
#include "platform/widgets/storable_text_validator.h"
#include "platform/widgets/tcolor.h"

namespace {



} // namespace

void Operator_Form_Design::Setup_Design(QDialog* form)
{
    setup_fixed_dialog(form, "Список операторов и директорий", {542, 189}, arial_font(false));

    Label1 = design_label(form, "Оператор:", 8, 8);
    // Takes focus only by click, so it stays out of the tab chain set at the end.
    List_Operator = new QListWidget(form);
    List_Operator->setGeometry(8, 26, 201, 155);
    List_Operator->setFocusPolicy(Qt::ClickFocus);
    set_background(List_Operator, clInfoBk);

    Edit_Operator = new QLineEdit(form);
    Edit_Operator->setGeometry(224, 26, 201, 23);
    Edit_Operator->setValidator(new Storable_Text_Validator(Edit_Operator));
    Add_Button = design_button(form, "Добавить", {436, 25, 97, 25});
    Delete_Button = design_button(form, "Удалить", {436, 56, 97, 25});

    Label2 = design_label(form, "Каталог оператора:", 224, 96);
    // No text is set here; its font is bold italic.
    Label3 = new QLabel(form);
    QFont name_font("Times New Roman");
    name_font.setBold(true);
    name_font.setItalic(true);
    Label3->setFont(name_font);
    Label3->setGeometry(330, 96, 100, 15);
    Dir_Operator = new QLineEdit(form);
    Dir_Operator->setGeometry(224, 114, 201, 23);
    Dir_Operator->setFont(QFont("Times New Roman"));
    Dir_Operator->setValidator(new Storable_Text_Validator(Dir_Operator));
    View_Button = design_button(form, "Обзор...", {436, 113, 97, 25});
    View_Button->setToolTip("Выбор директории");

    Ok_Button = design_button(form, "Ok", {328, 156, 97, 25});
    Cancel_Button = design_button(form, "Отмена", {436, 156, 97, 25});

    List_Dir = new QListWidget(form);
    // Hidden, and placed at y 200, below the bottom of the 189-pixel dialog.
    List_Dir->setGeometry(8, 200, 201, 40);
    List_Dir->hide();

    // Tab order: Edit_Operator, Add, Delete, Dir_Operator, View, Ok, Cancel.
    form->setTabOrder(Edit_Operator, Add_Button);
    form->setTabOrder(Add_Button, Delete_Button);
    form->setTabOrder(Delete_Button, Dir_Operator);
    form->setTabOrder(Dir_Operator, View_Button);
    form->setTabOrder(View_Button, Ok_Button);
    form->setTabOrder(Ok_Button, Cancel_Button);
}
