#pragma once
// Draws the report's pages on a printer or any paint device.
#include "results/report_layout.h"

class QFont;
class QPainter;
class QPaintDevice;
class QPrinter;

// "Times New Roman Cyr", or a serif font of the same metrics that stands in for it.
QFont report_qfont(const Report_Font& font);

// Sizes of texts in the device's pixels.
Text_Size device_text_size(QPaintDevice* device);

void paint_report_page(QPainter& painter, const Report_Page& page);

// Lays the report out on the printer's printable page and prints it as one
// job. False when the job could not be begun or a page could not be added;
// such a job is aborted.
bool print_report(QPrinter& printer, const Report_Input& input);
