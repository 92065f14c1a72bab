#pragma once
// Most messages exist twice: a Russian text in the application's box and an
// English twin in the message dialog; the language setting picks one.
#include "platform/widgets/message_boxes.h"

struct Russian_Box {
    QString text;
    QString caption;
    int flags;
};

struct English_Dialog {
    QString text;
    Dlg_Type type;
    int buttons;
    int default_button = 0;  // a Dlg_Button flag; 0: the first button
};

int Show_In_Language(const Russian_Box& russian, const English_Dialog& english);
