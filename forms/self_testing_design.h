#pragma once
// The self-test wait window as designed: an untitled tool window without
// border icons, holding only its wait text and two timers.
#include <QDialog>
#include <QLabel>
#include <QTimer>

class Self_Testing_Design {
public:
    void Setup_Design(QDialog* form);

    QLabel* Text_Wait = nullptr;
    QTimer* Timer1 = nullptr;     // 300 ms: the dots
    QTimer* Timer_cmd = nullptr;  // 1000 ms: the instrument is asked
};
