/*
 * Shows a waiting dialog while the instrument tests itself. Timer1 adds a dot to the waiting text
 * and counts ticks. Timer_cmd sends "G" and closes the dialog when the reply contains 'G', when
 * the ticks pass Self_Test_Tick_Limit, or when the port fails. Open_Self_Test_Window runs the
 * dialog modally and publishes the form only for that time.
 */
#include "service/self_testing.h"

#include "app/main_form.h"
#include "app/main_globals.h"
#include "platform/widgets/message_boxes.h"
#include "platform/threads/steady_sleep.h"
#include "run/instrument_exchange.h"
#include "run/instrument_protocol.h"
#include "run/search_device.h"

using namespace std::chrono_literals;

QString self_test_wait_text(int language)
{
    return language == 0 ? QStringLiteral("Тестирование прибора! Ждите ") : QStringLiteral("Testing the device! Wait ");
}

bool self_test_over(const QString& reply, int32_t ticks)
{
    // The ticks are Timer1's timeouts.
    return reply.contains(u'G') || ticks > Self_Test_Tick_Limit;
}

TForm_SelfTesting::TForm_SelfTesting(QWidget* owner) : QDialog(owner)
{
    Setup_Design(this);
    // Each opening waits its own 30 seconds and starts its own row of dots.
    SelfTest_Ticks = 0;
    SelfTest_Dots = 0;
    connect(Timer1, &QTimer::timeout, this, &TForm_SelfTesting::Timer1Timer);
    connect(Timer_cmd, &QTimer::timeout, this, &TForm_SelfTesting::Timer_cmdTimer);
    Timer1->start();
    Timer_cmd->start();
}

void TForm_SelfTesting::Timer1Timer()
{
    // At the first tick, or after 20 dots, the text is rebuilt from the plain wait words, so the
    // row starts again with one dot.
    if (SelfTest_Dots > 20 || SelfTest_Dots == 0) {
        SelfTest_Dots = 1;
        Text_Wait->setText(self_test_wait_text(Language));
    }
    Text_Wait->setText(Text_Wait->text() + u'.');
    Text_Wait->repaint();
    ++SelfTest_Dots;
    ++SelfTest_Ticks;
}

void TForm_SelfTesting::Timer_cmdTimer()
{
    // Stopped while the exchange runs and started again only when the test is not over, so no "G"
    // goes out after the dialog closes.
    Timer_cmd->stop();
    bool over = false;
    try {
        flush_input(MSComm);
        MSComm.Output(command_text("G"));
        sleep_steady(100ms);
        over = self_test_over(MSComm.Input(), SelfTest_Ticks);
    } catch (const Comm_Error&) {
        // The port is gone: waiting on cannot help; the caller's own link
        // check meets the closed port and says so.
        over = true;
    }
    if (over) {
        Timer1->stop();
        accept();
    } else {
        Timer_cmd->start();
    }
}

void Open_Self_Test_Window()
{
    TForm_SelfTesting form(Main_Form);
    // The pointer names a local form, so it is cleared as soon as the modal run returns.
    Form_SelfTesting = &form;
    Show_Modal(form);
    Form_SelfTesting = nullptr;
}
