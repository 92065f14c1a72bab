// The main window's set-up commands, tool-button hints, Help, resizing and
// the language of its captions.
#include "app/color_form.h"
#include "app/form_resize.h"
#include "app/main_form.h"
#include "app/main_globals.h"
#include "app/new_form.h"
#include "app/num_form.h"
#include "app/operator_form.h"
#include "app/test_form.h"
#include "platform/widgets/message_boxes.h"
#include "platform/widgets/string_grid.h"

#include <QChartView>
#include <QEvent>
#include <QHeaderView>
#include <QValueAxis>

namespace {

// A set-up dialog lives only while its command runs; it writes its changes
// back into the main window's lists and settings itself on Ok.
template <typename Form>
void run_setup_dialog(Form*& form_variable)
{
    // The dialog is a local of this call and is destroyed when the function returns, so
    // form_variable points at it only while Show_Modal runs and is set back to null before the
    // dialog goes away.
    Form dialog(Main_Form);
    form_variable = &dialog;
    Show_Modal(dialog);
    form_variable = nullptr;
}

// Both texts are UTF-8; the English one is shown when Language is nonzero, the Russian one
// otherwise.
struct Tool_Hint {
    const char* english;
    const char* russian;
};

// Sets a tool button's hint in the current language each time the pointer
// comes over it.
class Tool_Hints : public QObject {
public:
    // The hint object is a child of its button, so Qt deletes it with the button; the constructor
    // installs it as that button's event filter.
    Tool_Hints(QToolButton* button, Tool_Hint hint) : QObject(button), button_(button), hint_(hint)
    {
        button->installEventFilter(this);
    }

    // Returns false in every case, so Enter and ToolTip events still reach the button; the tooltip
    // is rewritten just before it is shown, so a language change needs no rebuilding of the hints.
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Enter || event->type() == QEvent::ToolTip)
            button_->setToolTip(QString::fromUtf8(Language != 0 ? hint_.english : hint_.russian));
        return false;
    }

private:
    QToolButton* button_;
    Tool_Hint hint_;
};

} // namespace

// Each action is connected once per call; calling this twice would connect every action twice and
// run each command twice per click.
void TMain_Form::Connect_Commands()
{
    connect(New_submenu, &QAction::triggered, this, &TMain_Form::New_submenuClick);
    connect(Open_submenu, &QAction::triggered, this, &TMain_Form::Open_submenuClick);
    connect(Measure_submenu, &QAction::triggered, this, &TMain_Form::Measure_submenuClick);
    connect(Save_submenu, &QAction::triggered, this, &TMain_Form::Save_submenuClick);
    connect(SaveAs_Zuna3_1, &QAction::triggered, this, &TMain_Form::SaveAs_Zuna3_1Click);
    connect(SaveExcel_submenu, &QAction::triggered, this, &TMain_Form::SaveAs_submenuClick);
    connect(Print_submenu, &QAction::triggered, this, &TMain_Form::Print_submenuClick);
    connect(NewTemplate_submenu, &QAction::triggered, this, &TMain_Form::NewTemplate_submenuClick);
    connect(Operator_submenu, &QAction::triggered, this, &TMain_Form::Operator_submenuClick);
    connect(Test_submenu, &QAction::triggered, this, &TMain_Form::Test_submenuClick);
    connect(Numeration_submenu, &QAction::triggered, this, &TMain_Form::Numeration_submenuClick);
    connect(Color_submenu, &QAction::triggered, this, &TMain_Form::Color_submenuClick);
    connect(DeviceTest_submenu, &QAction::triggered, this, &TMain_Form::DeviceTest_submenuClick);
    connect(Testing_submenu, &QAction::triggered, this, &TMain_Form::Testing_submenuClick);
    connect(Device_submenu, &QAction::triggered, this, &TMain_Form::Device_submenuClick);
    connect(Help_menu, &QAction::triggered, this, &TMain_Form::Help_menuClick);

    new Tool_Hints(Tool_New, {"Create protocol", "Создать протокол"});
    new Tool_Hints(Tool_Open, {"Open existinging protocol", "Открыть существующий протокол"});
    new Tool_Hints(Tool_Measure, {"Results detection", "Детекция результатов ПЦР"});
    new Tool_Hints(Tool_Save, {"Save results", "Сохранить результаты"});
    new Tool_Hints(Tool_Print, {"Print results", "Печать результатов"});
    new Tool_Hints(Tool_Exit, {"Exit", "Выход из программы"});
}

// After a dialog the grid shows the protocol again with the current colours.
void TMain_Form::Refocus_Grid()
{
    // Focus moves to the grid, then to the TestEnable selector when it is shown, then back to the
    // grid, before TestEnableExit runs.
    GRID->setFocus();
    if (TestEnable->isVisible())
        TestEnable->setFocus();
    GRID->setFocus();
    TestEnableExit();
}

void TMain_Form::New_submenuClick()
{
    // When Settle_Unsaved_Results returns false, no dialog opens and the current protocol stays as
    // it was.
    if (!Settle_Unsaved_Results())
        return;
    // The selection is put on the first data cell before the dialog; afterwards it is put on
    // column 1 of whatever row is then current.
    GRID->Set_Current(1, 1);
    GRID->setFocus();
    if (TestEnable->isVisible())
        TestEnable->setFocus();
    run_setup_dialog(New_Form);
    // Main_Grid_Width is the width taken from the design by the main window's constructor.
    GRID->Set_ClientWidth(Main_Grid_Width);
    GRID->Set_Current(1, GRID->Row());
    Refocus_Grid();
    ToolBar->update();
}

void TMain_Form::Operator_submenuClick()
{
    run_setup_dialog(Operator_Form);
    ToolBar->update();
}

void TMain_Form::Test_submenuClick()
{
    run_setup_dialog(Test_Form);
    ToolBar->update();
}

void TMain_Form::Numeration_submenuClick()
{
    run_setup_dialog(Num_Form);
    ToolBar->update();
}

void TMain_Form::Color_submenuClick()
{
    run_setup_dialog(Color_Form);
    GRID->viewport()->update();
    Refocus_Grid();
    // The two labels take the Specific and Internal Control colours just chosen, and Set_Language
    // rewrites the captions and grid titles.
    set_background(Fam_label, Result_Colors[Color_Specific]);
    set_background(Hex_label, Result_Colors[Color_Internal_Control]);
    Set_Language();
}

void TMain_Form::Help_menuClick()
{
    // The text is Russian whatever Language holds.
    Application_MessageBox("Извините! В настоящий момент справочный материал находится в разработке!", "",
                           MB_ICONINFORMATION);
}

void TMain_Form::resizeEvent(QResizeEvent* event)
{
    // The base class handles the event first; FormResize then lays the grid and chart out for the
    // new size.
    QMainWindow::resizeEvent(event);
    FormResize();
}

void TMain_Form::FormResize()
{
    // The layout is computed from the design geometry, the y of Label3, the row pitch (row height
    // plus grid line width) and the top row; the results are then applied to the grid and chart,
    // and Align_Bars_With_Rows runs last, after the chart's height and axis range are set.
    const Resized_Layout layout = form_resize_layout(
        {Main_Grid_Height, Main_Grid_Bottom, Norm_Label_Gap, Main_Chart_Height}, Label3->y(),
        GRID->RowHeight() + TStringGrid::GridLineWidth, GRID->TopRow());
    GRID->Set_ClientHeight(layout.grid_client_height);
    Main_Grid_Rows = layout.grid_rows;
    GRID->Set_RowCount(Grid_Row_Count());
    Chart->resize(Chart->width(), layout.chart_height);
    Chart_Left_Axis->setRange(layout.axis_min, layout.axis_max);
    Chart_Points_Per_Page = layout.points_per_page;
    // These keep the axis range for a grid scrolled to its top, which other code reads from the
    // globals.
    Chart_Axis_Max = layout.chart_axis_max;
    Chart_Axis_Min = layout.chart_axis_min;
    Align_Bars_With_Rows();
}

void TMain_Form::Set_Language()
{
    struct Caption {
        QAction* item;
        const char* russian;
        const char* english;
    };
    const Caption menus[] = {
        {Protocol_menu->menuAction(), "Протокол", "Protocol"},
        {New_submenu, "Создать", "New"},
        {Open_submenu, "Открыть ...", "Open ..."},
        {Measure_submenu, "Детекция", "Detection"},
        {Save_submenu, "Сохранить ...", "Save ..."},
        {SaveAs_submenu->menuAction(), "Сохранить как ...", "Save As ..."},
        {Print_submenu, "Печать ...", "Print ..."},
        {Exit_submenu, "Выход", "Exit"},
        {Preference_menu->menuAction(), "Настройки", "Settings"},
        {Operator_submenu, "Список операторов и директорий", "Operators and folders list"},
        {Test_submenu, "Список тестов", "Tests list"},
        {Numeration_submenu, "Нумерация пробирок", "Tubes designation"},
        {Color_submenu, "Оформление результатов", "Result format"},
        {Device_submenu, "Параметры прибора", "Device parameters"},
        {DeviceTest_submenu, "Диагностика прибора", "Device diagnostics"},
        {Testing_submenu, "Тест прибора", "Device testing"},
    };
    struct Label_Caption {
        QLabel* label;
        const char* russian;
        const char* english;
    };
    const Label_Caption labels[] = {
        {Label3, "* Нормировочные значения", "* Normalization values"},
        {Label2, "Протокол:", "Protocol:"},
        {Label1, "Оператор:", "Operator:"},
        {Label4, "Примечание:", "Note:"},
    };
    const char* const titles[][2] = {{"Пробирка", "Tube"}, {"Образец", "Sample"}, {"Результат", "Result"}, {"", ""},
                                     {"", ""}};
    // Values other than 0 and 1 return before any caption changes, so the previous captions stay;
    // 0 and 1 then serve as the index into titles.
    if (Language != 0 && Language != 1)
        return;
    const int english = Language;
    for (const Caption& c : menus)
        c.item->setText(QString::fromUtf8(english ? c.english : c.russian));
    for (const Label_Caption& l : labels) {
        l.label->setText(QString::fromUtf8(english ? l.english : l.russian));
        l.label->adjustSize();
    }
    GRID->setFont(font());
    // Columns 0 to 4 of title row 0 get their titles, each centred for its column; columns 3 and 4
    // get empty titles.
    for (int c = 0; c < 5; ++c)
        GRID->Set_Cell(c, 0, Center_In_GRID(QString::fromUtf8(titles[c][english]), c));
    Logo_rus->setVisible(!english);
    Logo_eng->setVisible(english);
}
