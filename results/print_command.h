#pragma once
// The main window's Print command: what it prints and where.
#include "results/report_layout.h"

#include <QDateTime>

class QPrinter;
class TMain_Form;

// The printer of the program; it keeps the settings last chosen in the
// print dialog until the program ends.
QPrinter& Report_Printer();

// The open protocol as the main window shows it, titled at `now`.
Report_Input report_input_of(const TMain_Form& form, const QDateTime& now);
