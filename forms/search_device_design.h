#pragma once
// The wait window of the instrument search as designed: a small tool window
// with a picture and the wait text, in Russian.
#include <QLabel>
#include <QWidget>

class Search_Device_Design {
public:
    void Setup_Design(QWidget* form);

    QLabel* PaintBox_Search = nullptr;
    QLabel* Text_Wait = nullptr;
};
