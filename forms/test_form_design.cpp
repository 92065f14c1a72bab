/*
 * Builds the tests dialog at fixed coordinates in three columns. The test-name edit and the list
 * are on the left, and the add, delete, Ok and cancel buttons are in the middle. On the right is a
 * group box with the channel choice, the limit edits and their spinners, and two check boxes sit
 * below it. Each helper in the anonymous namespace makes one kind of repeated widget, and
 * Setup_Design stores every widget in its member. Several widgets start hidden or disabled: the
 * delete button, the channel pictures, the three default edits and the second check box.
 */
#include "forms/test_form_design.h"
#include "forms/design_controls.h"

#include "forms/main_form_design.h"
#include "platform/widgets/caption_fit.h"
#include "platform/widgets/combo_box.h"
#include "platform/widgets/pictures.h"
#include "platform/widgets/tcolor.h"
#include "platform/widgets/up_down.h"

#include <QStyle>


namespace {



QLineEdit* limit_edit(QWidget* parent, QRect geometry, int tag, const QString& text)
{
    auto* e = new QLineEdit(text, parent);
    e->setGeometry(geometry);
    // The number rides on the widget as a dynamic property named Tag, read back with
    // property("Tag"). An edit and its spinner get the same number.
    e->setProperty("Tag", tag);
    return e;
}

TUpDown* spinner(QWidget* parent, QRect geometry, int tag)
{
    auto* s = new TUpDown(parent);
    s->setGeometry(geometry);
    // Every spinner allows -1000 to 1000, whatever limit it sits beside.
    s->Set_Range(-1000, 1000);
    s->setProperty("Tag", tag);
    return s;
}

QLabel* channel_image(QWidget* parent, int channel)
{
    auto* image = new QLabel(parent);
    // Each channel picture starts hidden. Setup_Design makes one for each of channels 0 to 3, in
    // the same order as Box_Channel's items.
    image->setPixmap(channel_picture(channel, true));
    image->hide();
    return image;
}

} // namespace

void Test_Form_Design::Setup_Design(QDialog* form)
{
    setup_fixed_dialog(form, "Список тестов", {528, 265}, arial_font(false));

    Label1 = design_label(form, "Тест:", 8, 8);
    Edit_Test = new QLineEdit(form);
    Edit_Test->setGeometry(8, 24, 150, 21);
    List_Test = new QListWidget(form);
    List_Test->setGeometry(8, 52, 150, 205);
    List_Test->setFocusPolicy(Qt::ClickFocus);
    set_background(List_Test, clInfoBk);

    Add_Button = design_button(form, "Добавить", {166, 22, 97, 25});
    // Hints kept with the buttons but not shown, as designed.
    Add_Button->setProperty("Hint", "Добавить запись в список тестов");
    Delete_Button = design_button(form, "Удалить", {166, 52, 97, 25});
    Delete_Button->setProperty("Hint", "Удалить запись из списка тестов");
    Delete_Button->setEnabled(false);
    Ok_Button = design_button(form, "Ok", {166, 200, 97, 25});
    Cancel_Button = design_button(form, "Отмена", {166, 232, 97, 25});

    Border_Value = as_caption(new QGroupBox("Пороговые значения", form));
    Border_Value->setGeometry(272, 4, 248, 190);

    Test_reference = new QLabel(Border_Value);
    Test_reference->setGeometry(12, 22, 81, 17);
    Test_reference->setAlignment(Qt::AlignCenter);
    Test_reference->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    Image_type = new QLabel(Border_Value);
    Image_type->setGeometry(104, 23, 80, 16);
    Image_1 = channel_image(Border_Value, 0);
    Image_2 = channel_image(Border_Value, 1);
    Image_3 = channel_image(Border_Value, 2);
    Image_4 = channel_image(Border_Value, 3);
    image_IC = new QLabel(Border_Value);
    image_IC->setGeometry(192, 28, 7, 7);
    image_IC->setPixmap(internal_control_mark());
    Label2 = design_label(Border_Value, "- IC", 202, 24);

    Box_Channel = new TCombo_Box(Border_Value);
    Box_Channel->setGeometry(12, 50, 104, 22);
    Box_Channel->addItems({"Fam", "Hex", "_3", "_4"});
    Box_Channel->setCurrentIndex(0);
    Box_Channel->setToolTip("choice of the channel");
    Box_ChannelType = new TCombo_Box(Border_Value);
    Box_ChannelType->setGeometry(124, 50, 112, 22);
    Box_ChannelType->addItems({"Specific reaction", "Internal control", "not used"});
    Box_ChannelType->setCurrentIndex(0);
    Box_ChannelType->setToolTip("type of the channel");

    Label_low = design_label(Border_Value, " _ ", 12, 88);
    Lim_FamLow = limit_edit(Border_Value, {36, 84, 64, 21}, 1, "0");
    // Each spinner sits flush to the right of its 64-wide edit: 36 + 64 = 100.
    UpDown_LimFamLow = spinner(Border_Value, {100, 84, 15, 21}, 1);
    Label_hi = design_label(Border_Value, " + ", 12, 116);
    Lim_FamUp = limit_edit(Border_Value, {36, 112, 64, 21}, 2, "0");
    UpDown_LimFamUp = spinner(Border_Value, {100, 112, 15, 21}, 2);
    // The default edits start with a comma as decimal mark, and Lim_HexDef takes the same place as
    // Lim_FamLowDef. The loop below hides and disables all three.
    Lim_FamLowDef = limit_edit(Border_Value, {132, 84, 64, 21}, 0, "0,00");
    Lim_FamUpDef = limit_edit(Border_Value, {132, 112, 64, 21}, 0, "0,00");
    Lim_HexDef = limit_edit(Border_Value, {132, 84, 64, 21}, 0, "0,00");
    for (QLineEdit* e : {Lim_FamLowDef, Lim_FamUpDef, Lim_HexDef}) {
        e->hide();
        e->setEnabled(false);
    }

    Default_Button = design_button(Border_Value, "Восстановить начальные значения", {12, 152, 224, 25});
    // The icon is the current style's standard reload icon, so its look follows the style.
    Default_Button->setIcon(form->style()->standardIcon(QStyle::SP_BrowserReload));

    View_DefaultLim = as_caption(new QCheckBox("  Показать значения по умолчанию", form));
    View_DefaultLim->setGeometry(278, 204, 242, 17);
    Change_DefValue = as_caption(new QCheckBox("  Изменить значения по умолчанию", form));
    Change_DefValue->setGeometry(278, 226, 242, 17);
    Change_DefValue->setEnabled(false);
}
