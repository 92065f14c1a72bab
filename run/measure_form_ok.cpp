// Ok: the hand-over of a finished detection into the protocol.
#include "app/main_form.h"
#include "app/main_globals.h"
#include "platform/widgets/string_grid.h"
#include "run/measure_form.h"
#include "run/result_handover.h"

#include <algorithm>
#include <limits>

namespace {

// Each device parameter is clamped into 32-bit range, so 5,000,000,000 becomes 2147483647.
Cross_Talk_Divisors divisors_of(const Device_Parameters& device)
{
    Cross_Talk_Divisors divisors{};
    for (size_t i = 0; i < divisors.size(); ++i)
        divisors[i] = int32_t(std::clamp<int64_t>(device.parameters[i], std::numeric_limits<int32_t>::min(),
                                                  std::numeric_limits<int32_t>::max()));
    return divisors;
}

} // namespace

// Before the end of the detection Ok stands in for the instrument's key.
// After it, everything is computed first and the table and the protocol
// change only at the end: nothing is half-written, and a second Ok changes
// nothing.
void TMeasure_Form::Ok_ButtonClick()
{
    // While the worker waits for the key, Ok stands in for it through Ok_Pressed.
    if (Run.Last_Reply_K)
        Signals.Ok_Pressed = true;
    // Nothing is handed over before the end, and Handed_Over makes a second Ok a no-op.
    if (!Run.Detection_Finished || Run.Handed_Over)
        return;

    const QString version = Signals.Meas_Device_Version.get();
    // The version's zero divisors become 3000; they are written back into Run.Device below.
    const Cross_Talk_Divisors divisors = divisors_in_use(divisors_of(Run.Device), version);
    std::vector<Channel_Values> tubes;
    for (int row = 1; row <= Run.Total_Tubes(); ++row) {
        Channel_Values raw{};
        for (size_t k = 0; k < 4; ++k)
            raw[k] = table_value(Table->Cells(3 + int(k), row));
        tubes.push_back(corrected_for_cross_talk(raw, version, divisors));
    }
    const auto results = judge_tests(Prot, Test_Count, tubes, version, Language, [](const QString& text, int column) {
        return Main_Form ? Main_Form->Center_In_GRID(text, column) : text.trimmed();
    });

    // Only the channels the correction changed are rewritten; the others keep their text.
    const int corrected = corrected_channel_count(version);
    for (int row = 1; row <= Run.Total_Tubes(); ++row)
        for (int k = 0; k < corrected; ++k)
            Table->Set_Cell(3 + k, row,
                            Center_In_Table(corrected_value_text(tubes[size_t(row - 1)][size_t(k)]), 3 + k));
    for (size_t i = 0; i < divisors.size(); ++i)
        Run.Device.parameters[i] = divisors[i];
    for (size_t t = 0; t < results.size(); ++t) {
        const Test_Result& r = results[t];
        Prot.Col_Result[t] = r.Col_Result;
        Prot.Col_Fam[t] = r.Col_Fam;
        Prot.Col_Hex[t] = r.Col_Hex;
        Prot.Col_Rox[t] = r.Col_Rox;
        Prot.Col_Cy5[t] = r.Col_Cy5;
        Prot.Test_Norm_Fam[t] = r.Norm_Fam;
        Prot.Test_Norm_Hex[t] = r.Norm_Hex;
        Prot.Test_Norm_Rox[t] = r.Norm_Rox;
        Prot.Test_Norm_Cy5[t] = r.Norm_Cy5;
        Prot.Test_Max_Fam[t] = r.Max_Fam;
        Prot.Test_Max_Hex[t] = r.Max_Hex;
        Prot.Test_Max_Rox[t] = r.Max_Rox;
        Prot.Test_Max_Cy5[t] = r.Max_Cy5;
    }
    Run.Handed_Over = true;
    Meas_Complete = 1;
    // Meas_Complete marks results as handed over and Res_Saved marks them as not yet saved.
    Res_Saved = 0;
    done(QDialog::Accepted);
}
