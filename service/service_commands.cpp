// The main window's device commands: the device test and the device parameters.
#include "app/language_message.h"
#include "app/main_form.h"
#include "service/param_form.h"
#include "service/testing_form.h"

void TMain_Form::Testing_submenuClick()
{
    Run_Device_Test();
}

void TMain_Form::Device_submenuClick()
{
    // Shown in the current language with No as the default; any answer but Yes, closing the box
    // included, leaves the settings alone.
    const int answer = Show_In_Language(
        {"Изменение настроек прибора может привести к нежелательным последствиям. Продолжить?", "Внимание",
         MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2},
        {"Changing device settings can lead to unpredictable consequences. Continue?", Dlg_Type::Warning,
         mbYes | mbNo, mbNo});
    if (answer != IDYES)
        return;
    TParam_Form dialog(this);
    // Param_Form points at the stack dialog only while it is shown.
    Param_Form = &dialog;
    Show_Modal(dialog);
    Param_Form = nullptr;
}
