// The result grid: one test of the open protocol, tube by tube, judged at
// every paint.
#include "app/main_form.h"

void TMain_Form::TestEnableExit() {}
void TMain_Form::TestEnableChange() {}
void TMain_Form::TestEnableCloseUp() {}
bool TMain_Form::GRIDSelectCell(int, int) { return false; }
void TMain_Form::GRIDSetEditText(int, int, const QString&) {}
QString TMain_Form::Center_In_GRID(const QString& text, int) const { return text; }
