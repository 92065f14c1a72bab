#pragma once
// The device-test window as designed: the wait text, a running progress bar
// and its two timers, in Russian.
#include <QDialog>
#include <QLabel>
#include <QProgressBar>
#include <QTimer>

class Testing_Form_Design {
public:
    void Setup_Design(QDialog* form);

    QLabel* Label1 = nullptr;
    QProgressBar* ProgressBar = nullptr;  // 0..430, one step at a time
    QTimer* Timer_start = nullptr;        // 200 ms, stopped
    QTimer* Timer_CloseForm = nullptr;    // 500 ms, stopped
};
