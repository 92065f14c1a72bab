#pragma once
// The device test: a small window with a running progress bar while its
// worker turns the empty instrument's carousel once, reads every channel and
// ends with one verdict. It borrows the main window's serial control.
#include "forms/testing_form_design.h"
#include "platform/serial/serial_port.h"
#include "platform/threads/tthread.h"
#include "service/device_test.h"

#include <QDialog>

#include <memory>
#include <optional>

class TForm_Testing;

// The worker. Its commands, replies and time-out flag are its own; it meets
// the window only through Synchronize.
class TTesting : public TThread {
public:
    // The device parameters are taken now, in the user-interface thread.
    explicit TTesting(TForm_Testing& form);
    ~TTesting() override;

protected:
    void Execute() override;

private:
    // Sends Test_Cmd and fills Test_Reply without its end marker and echo.
    // Test_Timeout is 1 when no reply came in time, the port failed or the
    // window asked the worker to stop.
    void Test_Command();
    bool Send(const QString& command);  // false: Test_Timeout
    void Test_Progress_Step();
    // The verdict, or nothing when the window closed meanwhile.
    std::optional<Test_Verdict> Run_Test();

    TForm_Testing& Form;
    TMSComm& Test_Comm;
    const Channel_Scaling Scaling;
    QString Test_Cmd;
    QString Test_Reply;
    int Test_Timeout = 0;
};

class TForm_Testing : public QDialog, public Testing_Form_Design {
    Q_OBJECT
public:
    explicit TForm_Testing(QWidget* owner);
    ~TForm_Testing() override;

    void FormActivate();
    void Timer_startTimer();
    void Timer_CloseFormTimer();
    // Stops the worker, closes the port and restores the cursor; runs once.
    void FormClose();
    // User-interface thread.
    void Test_Progress_Step();

    // Every way of closing (close box, Escape, the close timer) ends here.
    void done(int result) override;

    TMSComm& Testing_Comm;
    std::unique_ptr<TTesting> Testing_Thread;

private:
    bool Closed = false;
    bool Wait_Cursor = false;
};

inline TForm_Testing* Form_Testing = nullptr;

// The device test command: searches for the instrument again and, when it is
// found, tests it in the device-test window.
void Run_Device_Test();
