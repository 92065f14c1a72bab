/*
 * Declares a plain holder of pointers to the main window's controls. Every pointer starts null and
 * is set by Setup_Design. The widgets belong to the window they are built on, so the holder owns
 * none of them and must not delete them.
 */
#pragma once
// The main window's controls as designed: positions, captions in Russian,
// colours and fonts. The window class wires their events.
#include "forms/design_controls.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

class QChart;
class QChartView;
class QValueAxis;
class TStatusBar;
class TStringGrid;

class Main_Form_Design {
public:
    // Must run once before any field is read; until then every pointer here is null.
    void Setup_Design(QMainWindow* form);

    QWidget* Client = nullptr;  // the window's client area below the menu

    QMenu* Protocol_menu = nullptr;
    QAction* New_submenu = nullptr;
    QAction* NewTemplate_submenu = nullptr;
    QAction* Open_submenu = nullptr;
    QAction* Measure_submenu = nullptr;
    QAction* Save_submenu = nullptr;
    QMenu* SaveAs_submenu = nullptr;
    QAction* SaveExcel_submenu = nullptr;
    QAction* SaveAs_Zuna3_1 = nullptr;
    QAction* Print_submenu = nullptr;
    QAction* Exit_submenu = nullptr;
    QMenu* Preference_menu = nullptr;
    QAction* Operator_submenu = nullptr;
    QAction* Test_submenu = nullptr;
    QAction* Numeration_submenu = nullptr;
    QAction* Color_submenu = nullptr;
    QAction* Device_submenu = nullptr;
    QAction* DeviceTest_submenu = nullptr;
    QAction* Testing_submenu = nullptr;
    // An action placed straight on the menu bar; no menu opens under it.
    QAction* Help_menu = nullptr;

    QToolBar* ToolBar = nullptr;
    // Each tool button shares its QAction with the matching Protocol menu item.
    QToolButton* Tool_New = nullptr;
    QToolButton* Tool_Open = nullptr;
    QToolButton* Tool_Measure = nullptr;
    QToolButton* Tool_Save = nullptr;
    QToolButton* Tool_Print = nullptr;
    QToolButton* Tool_Exit = nullptr;

    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Protocol_label = nullptr;
    QLabel* Operator_label = nullptr;
    // Starts hidden.
    QComboBox* TestEnable = nullptr;
    // Starts hidden.
    QLabel* Image_IC = nullptr;
    TStringGrid* GRID = nullptr;
    QLabel* Label3 = nullptr;
    // All four norm labels start at the same rectangle.
    QLabel* Norm_fam = nullptr;
    QLabel* Norm_hex = nullptr;
    QLabel* Norm_rox = nullptr;
    QLabel* Norm_cy5 = nullptr;
    QLabel* Label4 = nullptr;
    QLabel* Remark_label = nullptr;

    QChartView* Chart = nullptr;
    QValueAxis* Chart_Left_Axis = nullptr;  // tube positions, for the limit lines
    QValueAxis* Chart_Bar_Axis = nullptr;   // tube positions in grid rows, for the bars
    // Its tick labels are drawn transparent, so they keep their room but do not show.
    QValueAxis* Chart_Bottom_Axis = nullptr;
    QLabel* Label5 = nullptr;
    QLabel* Label6 = nullptr;
    QLabel* Label7 = nullptr;
    QLabel* Label8 = nullptr;
    QLabel* Fam_label = nullptr;
    QLabel* Hex_label = nullptr;
    QLabel* Rox_label = nullptr;
    QLabel* Cy5_label = nullptr;
    // Tag property values: Fam 3, Hex 2, Rox 1, Cy5 0.
    QCheckBox* CheckBox_fam = nullptr;
    QCheckBox* CheckBox_hex = nullptr;
    QCheckBox* CheckBox_rox = nullptr;
    QCheckBox* CheckBox_cy5 = nullptr;
    QLabel* Logo_rus = nullptr;
    // Starts hidden; its pixmap is drawn the first time it is shown.
    QLabel* Logo_eng = nullptr;

    TStatusBar* StatusBar = nullptr;
    // One-second interval, created stopped.
    QTimer* Timer1 = nullptr;
};
