// Measure and device diagnostics: search the serial ports for the instrument.
#include "app/main_form.h"

void TMain_Form::Measure_submenuClick() {}

void TMain_Form::DeviceTest_submenuClick() {}
