// The main window's set-up commands, tool-button hints, Help, resizing and
// the language of its captions.
#include "app/main_form.h"

void TMain_Form::New_submenuClick() {}
void TMain_Form::Operator_submenuClick() {}
void TMain_Form::Test_submenuClick() {}
void TMain_Form::Numeration_submenuClick() {}
void TMain_Form::Color_submenuClick() {}
void TMain_Form::Help_menuClick() {}
void TMain_Form::FormResize() {}
void TMain_Form::Set_Language() {}
