/*
 * Sets up the main window: its design, its signal connections, the status-bar clock, the design
 * geometry, the settings file paths, and a fixed starting size centred on the screen. The
 * constructor registers the window as Main_Form, and the destructor clears that only if it still
 * points here. FormShow and FormActivate are handed to Once_Events. Record_Geometry keeps the grid
 * and chart measures named in the Design_Geometry field notes.
 */
#include "app/main_form.h"

#include "app/main_globals.h"
#include "platform/widgets/anchors.h"
#include "platform/text/date_time_format.h"
#include "platform/widgets/form_events.h"
#include "platform/widgets/status_bar.h"
#include "platform/widgets/string_grid.h"

#include <QApplication>
#include <QChartView>
#include <QMenuBar>
#include <QScreen>

QString clock_text(const QDateTime& when, const QLocale& locale)
{
    return format_date_time(u" d mmmm yyyy,  h:nn:ss", when, locale);
}

TMain_Form::TMain_Form(QWidget* owner) : QMainWindow(owner)
{
    Setup_Design(this);
    // Set early so that everything run after this point can reach the window through the global.
    Main_Form = this;

    connect(Exit_submenu, &QAction::triggered, this, &TMain_Form::Exit_submenuClick);
    Connect_Commands();
    connect(Timer1, &QTimer::timeout, this, &TMain_Form::Timer1Timer);
    new Once_Events(this, [this] { FormShow(); }, [this] { FormActivate(); });
    Connect_Grid();

    Channel_Types.clear();
    Com_List.clear();
    Grid_Click_Flags = {};
    // The result column (column 2) width is taken from the design before anything changes it.
    Result_Col_Width = GRID->ColWidths(2);
    Place_Norm_Labels();
    Open_FileName.clear();
    Com_Port = -1;
    StatusBar->move(0, Client->height() - StatusBar->height());
    set_anchors(StatusBar, akLeft | akRight | akBottom);
    Res_Saved = Meas_Complete = From_File = Protocol_Created = 0;
    // App_Dir is the program's folder, found at start-up.
    Set_Ini_Path = App_Dir + "Set.ini";
    Protocol_Dat_Path = App_Dir + "Protocol.dat";
    Record_Geometry();

    // A single border until start-up makes the window sizeable.
    setFixedSize(Client->width(), Client->height() + menuBar()->sizeHint().height());
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    Timer1->start();
}

TMain_Form::~TMain_Form()
{
    if (Main_Form == this)
        Main_Form = nullptr;
}

// The four normalisation labels stand under the channel columns 3 to 6.
void TMain_Form::Place_Norm_Labels()
{
    // Each column adds its width plus one for the grid line: with the grid at x 10 and widths 30,
    // 60, 80, Norm_fam starts at 11+31+61+81 = 184.
    int x = GRID->x() + 1;
    for (int c = 0; c < 3; ++c)
        x += GRID->ColWidths(c) + 1;
    QLabel* labels[] = {Norm_fam, Norm_hex, Norm_rox, Norm_cy5};
    for (int k = 0; k < 4; ++k) {
        const int width = GRID->ColWidths(3 + k);
        labels[k]->setGeometry(x, labels[k]->y(), width, labels[k]->height());
        x += width + 1;
    }
}

void TMain_Form::Record_Geometry()
{
    Main_Grid_Width = GRID->ClientWidth();
    Main_Grid_Height = GRID->ClientHeight();
    Main_Grid_Bottom = GRID->y() + GRID->height();
    Main_Chart_Height = Chart->height();
    // The design gap between the grid's bottom edge and Label3.
    Norm_Label_Gap = Label3->y() - Main_Grid_Bottom;
    Main_Grid_Rows = GRID->RowCount();
}

void TMain_Form::Restore_Application()
{
    if (isMinimized())
        showNormal();
    show();
    raise();
    activateWindow();
    // Any open modal dialog is raised above the main window so it stays reachable.
    if (QWidget* modal = QApplication::activeModalWidget()) {
        modal->raise();
        modal->activateWindow();
    }
}

void TMain_Form::FormActivate() {}

void TMain_Form::Exit_submenuClick()
{
    close();
}

void TMain_Form::Timer1Timer()
{
    // Runs on each Timer1 tick and writes the clock into panel 0 using the system locale.
    StatusBar->Set_Panel_Text(0, clock_text(QDateTime::currentDateTime()));
}

