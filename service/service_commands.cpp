// The main window's device commands: the device test and the device parameters.
#include "app/main_form.h"

void TMain_Form::Testing_submenuClick() {}

void TMain_Form::Device_submenuClick() {}
