#pragma once
// The detection dialog: the table of every tube of the protocol, the
// operator's prompts, the progress, the chart of the load and the
// animation. It runs the detection through its worker, interprets every
// reply, and on Ok hands the results over to the protocol.
#include "forms/measure_form_design.h"
#include "platform/serial/serial_port.h"
#include "platform/widgets/tcolor.h"
#include "run/detection_run.h"
#include "run/detection_signals.h"
#include "run/measure_cycle.h"

#include <QDialog>
#include <QStringList>

#include <memory>
#include <optional>

class Animate;

class TMeasure_Form : public QDialog, public Measure_Form_Design, public Detection_Hand_Overs {
    Q_OBJECT
public:
    explicit TMeasure_Form(QWidget* owner);
    ~TMeasure_Form() override;

    // Start-up, once, when the dialog is first shown.
    void FormActivate();
    // Stops both threads and closes the port, whatever the run was doing.
    void FormClose();
    void FormResize();
    void Ok_ButtonClick();
    void Back_ButtonClick();
    void Cancel_ButtonClick();
    void SpeedButton1Click();
    void TableDrawCell(QPainter& painter, int column, int row, const QRect& rect, bool selected);

    // Every close (Ok, Cancel, the operator giving up in a box, the close
    // box) comes here. Asked for while a reply is being handled, the close
    // stops the worker at once and takes effect when the handler returns.
    void done(int result) override;

    // The reply handler.
    void Comm_Answer(bool no_answer, const QString& command, const QString& reply);
    // The worker's hand-overs.
    void Answer_Sync(bool no_answer, const QString& command, const QString& reply) override;
    void Stop_Wait_Timer() override;
    void Paint_Channels() override;
    void Show_Device_Identity(const Device_Identity& identity) override;

    QString Center_In_Table(const QString& text, int column) const;
    bool Channel_In_Use(int channel, int row) const;
    void Check_Background_Tubes();

    TMSComm Comm;
    Detection_Signals Signals;
    Detection_Run Run;
    int Test_Count = 0;
    int Tube_Column = 2;  // where the tube labels stand: 1 numbers, 2 sample names
    QStringList List_Fam_fon;  // the background tubes' readings
    QStringList List_Hex_fon;
    int Table_Gap = 0;
    int Table_Full_Height = 0;
    int Table_Client_Width = 0;
    std::unique_ptr<Meas_Cycle> Meas_Thread;
    std::unique_ptr<Animate> Anim_Thread;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void Set_Captions();
    void Fill_Table();
    bool Open_Port();
    void Start_Run();

    void Answer_Time_Out(const QString& command);
    void Answer_Measurement(const QString& reply);
    void Skip_Measurement();
    void Answer_Key(const QString& reply);
    void Answer_Cover(const QString& reply);
    void Answer_Tubes();
    void Answer_Progress();
    void Answer_Identity(const QString& reply);
    void Answer_Parameters(const QString& reply);
    void Answer_Reference(const QString& reply);
    void Answer_Move(const QString& command, const QString& reply);
    void Answer_Cover_Signal();
    void Answer_End_Of_Load();
    void Answer_End_Of_Cycle();
    void Answer_Last();
    void Answer_Protocol();

    void Take_Background(const Background_Take& take);
    void Show_Load_Prompt(int first_row, int last_row);
    void Set_Message(const QString& russian, const QString& english, TColor font_color);
    void Set_Panel_Color(TColor color);
    void Count_Step();
    void Refill_Chart(int channels, int last_index);
    int Visible_Rows() const;

    int Handling_Reply = 0;       // depth of Answer_Sync calls under way
    std::optional<int> Close_Pending;  // a close asked for while handling a reply
    bool Closed = false;
};

inline TMeasure_Form* Measure_Form = nullptr;
