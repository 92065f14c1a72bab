#pragma once
// Every window of the program but the main window, opened as the program
// opens it, for the tests that look at each of them.
#include "app/color_form.h"
#include "app/font_chooser.h"
#include "app/main_form.h"
#include "app/main_globals.h"
#include "app/new_form.h"
#include "app/num_form.h"
#include "app/operator_form.h"
#include "app/test_form.h"
#include "platform/widgets/message_boxes.h"
#include "run/measure_form.h"
#include "run/search_window.h"
#include "service/check_form.h"
#include "service/console_form.h"
#include "service/param_form.h"
#include "service/self_testing.h"
#include "service/testing_form.h"

#include <functional>
#include <memory>
#include <vector>

struct Program_Window {
    const char* name;
    std::function<std::unique_ptr<QWidget>()> open;
    // Once the window is shown: true when its own start-up work has set its captions.
    std::function<bool(QWidget&)> activated = [](QWidget&) { return true; };
};

// Without an instrument's port (`Com_Port` -1) the console and the detection
// dialog show a box each, answered from `boxes`.
inline std::vector<Program_Window> program_windows(TMain_Form& owner, const Dialog_Script& boxes)
{
    auto boxes_before = std::make_shared<size_t>(0);
    return {
        {"new protocol", [&owner] { return std::make_unique<TNew_Form>(&owner); }},
        {"tests", [&owner] { return std::make_unique<TTest_Form>(&owner); }},
        {"operators", [&owner] { return std::make_unique<TOperator_Form>(&owner); }},
        {"numbering", [&owner] { return std::make_unique<TNum_Form>(&owner); }},
        {"colours", [&owner] { return std::make_unique<TColor_Form>(&owner); }},
        {"font", [&owner] { return std::make_unique<TFont_Chooser>(&owner, Font_Description{}, true, Language != 0); }},
        {"device parameters", [&owner] { return std::make_unique<TParam_Form>(&owner); }},
        {"threshold check", [&owner] { return std::make_unique<TForm_Check>(&owner); }},
        {"self-test", [&owner] { return std::make_unique<TForm_SelfTesting>(&owner); }},
        {"search", [&owner] { return std::make_unique<TForm_SearchDevice>(&owner); }},
        {"device test", [&owner] { return std::make_unique<TForm_Testing>(&owner); },
         // Activated when shown; the test itself is not to start.
         [](QWidget& window) {
             static_cast<TForm_Testing&>(window).Timer_start->stop();
             return true;
         }},
        {"console", [&owner] { return std::make_unique<TForm1>(&owner); }},
        // Activated after it is shown; without a port its run ends in a box.
        {"detection",
         [&owner, &boxes, boxes_before] {
             *boxes_before = boxes.shown().size();
             return std::make_unique<TMeasure_Form>(&owner);
         },
         [&boxes, boxes_before](QWidget&) { return boxes.shown().size() > *boxes_before; }},
    };
}
