// The printed report of the protocol the main window shows.
#include "app/main_form.h"

void TMain_Form::Print_submenuClick() {}
