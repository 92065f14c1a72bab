#pragma once
// The wait window shown while the instrument runs its self-test: a wait text
// with a growing row of dots, and once a second a "G\r" on the main window's
// port (opened by the caller) until a reply holds a "G" or about 30 seconds
// have passed. Nothing but its own timers closes it.
#include "forms/self_testing_design.h"

#include <QDialog>

#include <cstdint>

class TForm_SelfTesting : public QDialog, public Self_Testing_Design {
    Q_OBJECT
public:
    // Starts both timers, and both counts afresh.
    explicit TForm_SelfTesting(QWidget* owner);

    void Timer1Timer();
    void Timer_cmdTimer();

    // Neither the close box nor Escape ends the wait.
    void reject() override {}
};

inline TForm_SelfTesting* Form_SelfTesting = nullptr;

// Ticks of the dots timer, and the number of the dot the next tick adds.
inline int32_t SelfTest_Ticks = 0;
inline int32_t SelfTest_Dots = 0;

inline constexpr int32_t Self_Test_Tick_Limit = 100;  // about 30 s of ticks

QString self_test_wait_text(int language);
// Whether the wait is over: the reply holds a "G", or the ticks passed the limit.
bool self_test_over(const QString& reply, int32_t ticks);

// Shows the window modally on the main window's open port.
void Open_Self_Test_Window();
