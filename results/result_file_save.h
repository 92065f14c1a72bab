#pragma once
// Saving the measured protocol of the main window as a result file, in the
// current variant (Save) or the older one (Save As "Zuna 3.1").
#include "results/result_file.h"

class TMain_Form;

// Refuses a protocol that was not made and measured here, asks for a new
// file name (an existing file is never replaced), writes the file and leaves
// it read-only, names it in the status bar and records the operator's
// protocol number. The file counts as saving the results unless it is the
// older variant and that drops what the results are judged by.
void save_result_file(TMain_Form& form, Result_Variant variant);
