// The printed report of the protocol the main window shows.
#include "results/print_command.h"

#include "app/main_form.h"
#include "app/main_globals.h"
#include "platform/widgets/message_boxes.h"
#include "platform/widgets/status_bar.h"
#include "results/report_painter.h"

#include <QPrinter>

QPrinter& Report_Printer()
{
    // Left alive at exit: a printer must not be destroyed after the application object.
    static QPrinter* const printer = new QPrinter(QPrinter::HighResolution);
    return *printer;
}

Report_Input report_input_of(const TMain_Form& form, const QDateTime& now)
{
    Report_Input input;
    input.prot = &Prot;
    // Every entry of TestEnable is named, in list order; the layout uses at most Max_Tests of
    // them.
    for (int i = 0; i < form.TestEnable->count(); ++i)
        input.test_names << form.TestEnable->itemText(i);
    // Status bar panel 3 holds the result file's name. When it is empty, the title is built from
    // the protocol number and now.
    input.title = report_title(form.StatusBar->Panel_Text(3), form.Protocol_label->text(), now, Language);
    input.operator_name = form.Operator_label->text();
    input.protocol_info = Protocol_Info;
    input.norm_shown = {form.CheckBox_fam->isChecked(), form.CheckBox_hex->isChecked(),
                        form.CheckBox_rox->isChecked(), form.CheckBox_cy5->isChecked()};
    // One flag per channel decides whether a judged cell prints its word or its number.
    for (size_t k = 0; k < input.show_words.size(); ++k)
        input.show_words[k] = Grid_Click_Flags[k] != 0;
    input.language = Language;
    return input;
}

void TMain_Form::Print_submenuClick()
{
    QPrinter& printer = Report_Printer();
    // A cancelled dialog prints nothing.
    if (!Print_Dialog(printer))
        return;
    print_report(printer, report_input_of(*this, QDateTime::currentDateTime()));
}
