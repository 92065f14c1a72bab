#pragma once
#include "app/result_chart.h"
#include "app/settings_lists.h"
#include "app/unsaved_results.h"
#include "forms/main_form_design.h"

#include <QDateTime>
#include <QLocale>
#include <QMainWindow>

// The main window: owns the open protocol's view, the settings lists and the
// commands of the program.
class TMain_Form : public QMainWindow, public Main_Form_Design, public Settings_Lists {
    Q_OBJECT
public:
    explicit TMain_Form(QWidget* owner = nullptr);
    ~TMain_Form() override;

    // Brings the program to the front after a second start asked for it.
    void Restore_Application();

    enum Close_Action { caNone, caHide, caFree };

    void FormShow();
    void FormClose(Close_Action& action);
    void FormActivate();
    void Exit_submenuClick();
    void Timer1Timer();
    void Open_submenuClick();
    void Save_submenuClick();
    // Asks about unsaved results before a command replaces them; Yes saves
    // them and the command does not go on. True when it may go on.
    bool Settle_Unsaved_Results(const QString& russian_question = Unsaved_Results_Question);

    // Menus, tool bar and language.
    void New_submenuClick();
    void Operator_submenuClick();
    void Test_submenuClick();
    void Numeration_submenuClick();
    void Color_submenuClick();
    void Help_menuClick();
    void FormResize();
    void Set_Language();

    // Instrument search before a detection or the service console.
    void Measure_submenuClick();
    void DeviceTest_submenuClick();

    // Instrument service.
    void Testing_submenuClick();
    void Device_submenuClick();

    // Exports, printing and templates.
    void SaveAs_Zuna3_1Click();
    void SaveAs_submenuClick();
    void Print_submenuClick();
    void NewTemplate_submenuClick();

    // Result grid and test selector.
    void TestEnableExit();
    void TestEnableChange();
    void TestEnableCloseUp();
    bool GRIDSelectCell(int column, int row);
    void GRIDSetEditText(int column, int row, const QString& text);
    bool GRIDKeyDown(int key);
    void GRIDMouseMove(int column, int row);
    void GRIDMouseDown(Qt::MouseButton button, int column, int row);
    void GRIDDrawCell(QPainter& painter, int column, int row, const QRect& rect, bool selected);
    // The text centred by leading blanks in a column of the grid.
    QString Center_In_GRID(const QString& text, int column) const;
    // The selected test, or -1 when none can be shown.
    int Selected_Test() const;
    // Tubes of a test that the grid shows: its first Max_Shown_Tubes.
    int Shown_Tubes(int test) const;
    // The grid's rows: the visible ones, or the title and a row per shown tube.
    int Grid_Row_Count() const;

    // Result chart.
    void CheckBox_famClick(QCheckBox* sender);
    void GRIDTopLeftChanged();
    Chart_Model Chart_Data;  // what the chart shows

    int Chart_Points_Per_Page = 12;  // tubes the chart shows at once

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void Apply_Application_Font();
    void Adapt_Limits_To_Decimal_Separator();
    bool Write_Set_Ini();
    void Write_Protocol_Dat();

    void Place_Norm_Labels();
    void Record_Geometry();
    void Connect_Grid();
    void Connect_Commands();
    void Refocus_Grid();
    void Clear_Grid();
    void Draw_Result_Text(QPainter& painter, const QString& text, const QRect& rect);
    void Paint_Title_Cell(QPainter& painter, int column, const QRect& rect);
    void Paint_Result_Cell(QPainter& painter, int row, const QRect& rect);
    void Paint_Channel_Cell(QPainter& painter, int column, int row, const QRect& rect);
    void Fill_Chart(int test, bool multiplex);
    void Show_Chart();
    void Align_Bars_With_Rows();

    bool Reloading = false;  // the reload's own box changes must not reload again
    // Set.ini or Protocol.dat that was there at start-up but could not be
    // read: never replaced, so that no settings or numbers the program never
    // saw are lost.
    bool Set_Ini_Unread = false;
    bool Protocol_Dat_Unread = false;
};

// The status-bar clock text for an instant: " d mmmm yyyy,  h:nn:ss".
QString clock_text(const QDateTime& when, const QLocale& locale = QLocale::system());
