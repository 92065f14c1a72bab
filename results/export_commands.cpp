// The older result format, the spreadsheet hand-off and protocol templates.
#include "app/main_form.h"

void TMain_Form::SaveAs_Zuna3_1Click() {}

void TMain_Form::SaveAs_submenuClick() {}

void TMain_Form::NewTemplate_submenuClick() {}
