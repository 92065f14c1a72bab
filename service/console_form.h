#pragma once
// The service console: a button per instrument command, a log of every
// exchange, the last channel values, a chart of the measured positions, the
// choice of the serial port, and the starts of the measuring cycles and of
// the threshold check, which its worker Full_cycle carries out.
#include "forms/console_form_design.h"
#include "platform/serial/serial_port.h"
#include "service/full_cycle.h"

#include <QDialog>

#include <atomic>
#include <memory>

class TForm1 : public QDialog, public Console_Form_Design {
    Q_OBJECT
public:
    explicit TForm1(QWidget* owner);
    ~TForm1() override;

    // Opens the port of Com_Port and asks the instrument who it is.
    void FormShow();
    // Captions in the interface language.
    void FormActivate();
    // Stops the worker, deletes the check window and closes the port; once.
    void FormClose();

    void Cmd_Click(int button);
    void SelfTestingClick();
    void Cycle_Click();
    void Continue_cmdClick(QToolButton* toggle);
    void Test_ButtonClick();
    void Com_port_ListChange();
    void Button2Click();
    void Print_ButtonClick();
    void Timer_stsCycleTimer();

    // The instrument's model, firmware and serial number into the status bar.
    bool Query_Device_Info();
    void No_Answer_Message();

    // The command a command button sends, with its edits' texts as typed.
    QString Command_Text(int button) const;

    TMSComm Comm;
    Cycle_Inputs Inputs;  // what the worker reads of the switches and edits
    std::unique_ptr<Full_cycle> Cycle_Thread;

    // Marks a call that the worker handed over; the console closes only
    // after it.
    class Hand_Over_Scope {
    public:
        explicit Hand_Over_Scope(TForm1& console) : console_(console) { ++console_.hand_overs_; }
        ~Hand_Over_Scope() { --console_.hand_overs_; }
        Hand_Over_Scope(const Hand_Over_Scope&) = delete;
        Hand_Over_Scope& operator=(const Hand_Over_Scope&) = delete;

    private:
        TForm1& console_;
    };

public slots:
    void done(int result) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Connect_Controls();
    void Mirror_Cycle_Inputs();

    int hand_overs_ = 0;
    bool closed_ = false;
    std::atomic<bool> closing_{false};
};

inline TForm1* Form1 = nullptr;
