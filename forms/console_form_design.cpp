/*
 * Builds the service console. The left panel holds the command buttons with their parameter edits,
 * the port list, and the cycle and check buttons. The upper right panel holds the exchange log,
 * the last channel values and the measurement edits. The lower right panel holds the chart with
 * its continuous-mode buttons and channel checkboxes. The status bar and two timers come last.
 * Each small helper makes one kind of control at a given place. No event is connected and no timer
 * is started here.
 */
#include "forms/console_form_design.h"

#include "forms/design_controls.h"
#include "platform/widgets/caption_fit.h"
#include "platform/widgets/status_bar.h"
#include "platform/widgets/tcolor.h"
#include "service/console_chart.h"

#include <QButtonGroup>

namespace {

QFrame* panel(QWidget* parent, QRect geometry)
{
    auto* frame = new QFrame(parent);
    frame->setGeometry(geometry);
    frame->setFrameStyle(QFrame::Panel | QFrame::Raised);
    return frame;
}

// The button is checkable and uses the design font; with no focus policy, a click never takes
// focus from the control that has it.
QToolButton* speed_button(QWidget* parent, const QString& caption, QRect geometry)
{
    auto* button = as_caption(new QToolButton(parent));
    button->setText(caption);
    button->setGeometry(geometry);
    button->setCheckable(true);
    button->setFont(design_font(false));
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

QLineEdit* edit(QWidget* parent, const QString& text, QRect geometry)
{
    auto* e = new QLineEdit(text, parent);
    e->setGeometry(geometry);
    return e;
}

// A sunken text that code writes.
QLabel* static_text(QWidget* parent, QRect geometry, bool bold)
{
    auto* label = new QLabel(parent);
    label->setGeometry(geometry);
    label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    label->setAlignment(Qt::AlignCenter);
    QFont font = label->font();
    font.setBold(bold);
    label->setFont(font);
    return label;
}

// Both text roles are set so that the colour shows on buttons, which draw ButtonText, and on
// labels, which draw WindowText.
void paint_text(QWidget* widget, TColor color)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::ButtonText, to_qcolor(color));
    palette.setColor(QPalette::WindowText, to_qcolor(color));
    widget->setPalette(palette);
}

} // namespace

void Console_Form_Design::Setup_Design(QDialog* form)
{
    form->setWindowTitle("Диагностика ");
    form->setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    form->setFixedSize(746, 537);
    form->setFont(arial_font(false));

    Control = panel(form, {0, 0, 201, 492});
    static const char* const captions[18] = {
        "Версия", "Позиционирование", "Шаг", "Измерения", "Выкл. двигатель", "Кнопка",
        "Крышка", "Протокол N", "с... по...", "%", "Цикл завершен", "Протокол завершен",
        "Крышка открыта", "Температура 1", "Температура 2", "Логотип", "Некорректный рез-т", "Номер прибора"};
    Command_Group = new QButtonGroup(form);
    // Row i sits at 6 + 21i, so command 17 is at 363 and the self-test button, row 18, is at 384,
    // just above the port list at 408.
    for (int i = 0; i < 18; ++i) {
        Cmd[size_t(i)] = speed_button(Control, captions[i], {6, 6 + 21 * i, 121, 17});
        Cmd[size_t(i)]->setObjectName(QString("Cmd_%1").arg(i));
        Command_Group->addButton(Cmd[size_t(i)]);
    }
    paint_text(Cmd[1], 0x0000FF);  // red
    SelfTesting = speed_button(Control, "Самотестирование", {6, 6 + 21 * 18, 121, 17});
    Command_Group->addButton(SelfTesting);
    // This zero-size, hidden member of the exclusive group exists because Qt won't let a click
    // uncheck the checked button of an exclusive group. Checking this button is how every visible
    // button comes up, and it is checked here so that none starts down.
    tmp = speed_button(Control, QString(), {0, 0, 0, 0});
    tmp->hide();
    Command_Group->addButton(tmp);
    Command_Group->setExclusive(true);
    tmp->setChecked(true);

    // Places an edit on a command button's row, to the right of the 121-wide buttons; row 8, for
    // example, gives a top of 174, beside "с... по...".
    auto beside = [this](int row, const QString& text, int left, int width) {
        return edit(Control, text, {left, 6 + 21 * row, width, 17});
    };
    Step_Value = beside(2, "4", 132, 62);
    Begining_Value = beside(7, "1", 132, 62);
    // From and To share row 8 as two 30-wide edits, spanning 132 to 162 and 164 to 194; the
    // percent pair on row 9 is laid out the same way.
    From_Value = beside(8, "1", 132, 30);
    To_Value = beside(8, "12", 164, 30);
    Percent_Value = beside(9, "0", 132, 30);
    Percent_Protocol = beside(9, "0", 164, 30);
    UnCorrect_Result = beside(16, "0", 132, 62);

    Com_port_List = new QComboBox(Control);
    Com_port_List->setGeometry(6, 408, 121, 21);
    Com_port_List->addItems({"Com1", "Com2", "Com3", "Com4", "Com5", "Com6"});
    Channel_Name = new QComboBox(Control);
    Channel_Name->setGeometry(132, 408, 62, 21);
    Channel_Name->addItems({"Fam ", "Hex ", "Rox ", "Cy5 "});
    // The channel list is filled but starts hidden.
    Channel_Name->hide();

    Cycle_ = speed_button(Control, "Cycle", {6, 434, 189, 25});
    QFont cycle_font = design_font(true);
    // Setting a point size replaces the 11-pixel size the design font carries.
    cycle_font.setPointSize(10);
    Cycle_->setFont(cycle_font);
    paint_text(Cycle_, 0x0000FF);
    Test_Button = speed_button(Control, "Zuna CHECK", {6, 462, 189, 25});
    Test_Button->setFont(design_font(true));
    paint_text(Test_Button, 0x800000);  // navy

    // The checkbox sits below the left panel, which ends at 492.
    sts_cycle = as_caption(new QCheckBox("sts_cycle", form));
    sts_cycle->setGeometry(8, 496, 120, 17);

    Panel_Values = panel(form, {203, 0, 543, 236});
    Memo1 = new QPlainTextEdit(Panel_Values);
    Memo1->setGeometry(6, 6, 290, 224);
    QFont memo_font("Times New Roman");
    memo_font.setPointSize(12);
    memo_font.setBold(true);
    Memo1->setFont(memo_font);
    static const char* const channel_captions[] = {"FAM", "HEX", "ROX", "Cy5"};
    std::array<QLabel*, 4> values{};
    for (int k = 0; k < 4; ++k) {
        design_label(Panel_Values, channel_captions[k], 304, 12 + 30 * k);
        // Caption and box rows are 30 apart, so channel k's box spans 8 + 30k to 32 + 30k and
        // Cy5's ends at 122. The boxes are made in the loop and then handed to the named members.
        values[size_t(k)] = static_text(Panel_Values, {338, 8 + 30 * k, 72, 24}, true);
    }
    Fam = values[0], Hex = values[1], Rox = values[2], Cy5 = values[3];
    Command_Line = static_text(Panel_Values, {304, 206, 106, 24}, false);

    QFrame* edits = panel(Panel_Values, {416, 4, 123, 228});
    // panel() makes the frame raised; this restyles the inner block as sunken.
    edits->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    static const char* const multiplier_captions[] = {"* Fam", "* Hex", "* Rox", "* Cy5"};
    std::array<QLineEdit*, 4> multipliers{};
    for (int k = 0; k < 4; ++k) {
        design_label(edits, multiplier_captions[k], 6, 9 + 24 * k);
        multipliers[size_t(k)] = edit(edits, "0,006", {50, 6 + 24 * k, 66, 20});
    }
    _fam = multipliers[0], _hex = multipliers[1], _rox = multipliers[2], _cy5 = multipliers[3];
    Label_Pump = design_label(edits, "Кол-во пробирок", 6, 102);
    N_Pump = edit(edits, "12", {6, 118, 110, 20});
    Label_Steps = design_label(edits, "Кол-во шагов", 6, 142);
    N_Steps = edit(edits, "200", {6, 158, 110, 20});
    Label_Offset = design_label(edits, "Смещение", 6, 182);
    Offset = edit(edits, "0", {6, 198, 110, 20});

    Panel_Chart = panel(form, {203, 238, 543, 277});
    Chart1 = new Console_Chart(Panel_Chart);
    Chart1->setGeometry(4, 4, 400, 269);
    // Each mode button carries a Tag of 1, 2 or 3 and a tooltip with its full meaning.
    auto toggle = [this](const QString& caption, int top, int tag, const QString& hint) {
        QToolButton* button = speed_button(Panel_Chart, caption, {410, top, 80, 22});
        button->setProperty("Tag", tag);
        button->setToolTip(hint);
        return button;
    };
    Continue_cmd = toggle("Непрерывно", 6, 1, "Непрерывно посылать команду \"Измерения\" в прибор");
    Search_Position = toggle("Позиционер", 32, 2, "Поиск позиционера");
    Step_Position = toggle("Около поз.", 58, 3, "Измерение около позиционера");
    // The two number edits sit level with the search and step buttons at 32 and 58.
    Edit_SearchPosition = edit(Panel_Chart, "1", {494, 33, 42, 20});
    Edit_StepPosition = edit(Panel_Chart, "1", {494, 59, 42, 20});
    design_label(Panel_Chart, "   Показать:  ", 410, 88);
    Mark_Fam = as_caption(new QCheckBox("Показать рез-т", Panel_Chart));
    Mark_Fam->setGeometry(414, 106, 124, 17);
    Mark_Fam->setChecked(true);
    static const char* const view_captions[] = {"Fam", "Hex", "Rox", "Cy5"};
    for (int k = 0; k < 4; ++k) {
        View[size_t(k)] = as_caption(new QCheckBox(view_captions[k], Panel_Chart));
        View[size_t(k)]->setGeometry(414, 126 + 18 * k, 60, 17);
        View[size_t(k)]->setChecked(true);
        // Tags 0 to 3 follow the Fam, Hex, Rox, Cy5 order of the captions.
        View[size_t(k)]->setProperty("Tag", k);
    }
    Print_Button = design_button(Panel_Chart, "Печать", {410, 200, 126, 22});
    Button2 = design_button(Panel_Chart, "reset", {410, 226, 60, 22});
    Stop = design_button(Panel_Chart, "Выход", {476, 226, 60, 22});

    // A height of 20 from 517 reaches the window's fixed bottom at 537.
    StatusBar = new TStatusBar(form);
    StatusBar->setGeometry(0, 517, 746, 20);
    StatusBar->setFont(design_font(false));
    StatusBar->Add_Panel(150);
    StatusBar->Add_Panel(250);
    StatusBar->Add_Panel(200);
    StatusBar->Add_Panel(140);  // the rest of the window's width

    // Both timers get their intervals, 100 and 200 ms, but neither is started.
    Timer_InfoDevice = precise_timer(form, 100);
    Timer_stsCycle = precise_timer(form, 200);
}
