/*
 * Shows the detection dialog modally, and points Measure_Form at it only for as long as it is
 * open.
 */
#include "run/next_windows.h"

#include "app/main_form.h"
#include "app/main_globals.h"
#include "platform/widgets/message_boxes.h"
#include "run/measure_form.h"

#include <QDialog>

void Open_Detection_Dialog()
{
    TMeasure_Form dialog(Main_Form);
    Measure_Form = &dialog;
    Show_Modal(dialog);
    Measure_Form = nullptr;
}
