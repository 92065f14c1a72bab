// Whole detections against the simulated instrument: the exact commands,
// the values on the right tubes, the progress, and the results handed over.
#include "detection_fixture.h"
#include "platform/widgets/status_bar.h"
#include "results/get_line.h"

namespace {

// What the dialog sends on opening: a lone CR, then the identity query.
const Commands Opening = {"", "V", "v", "X"};

Commands joined(std::initializer_list<Commands> parts)
{
    Commands all;
    for (const Commands& p : parts)
        all.insert(all.end(), p.begin(), p.end());
    return all;
}

} // namespace

TEST_F(Detection, TwoChannelRunPlacesEachReadingOnItsTube)
{
    sim::Scenario s;
    s.profile = sim::profile("ZUNA V3.2");
    for (int tube = 1; tube <= 12; ++tube)
        s.tubes[tube] = {1000 + 10 * tube, 2000 + 10 * tube, 0, 0};
    start_instrument(s);
    make_protocol({{"HBV", 1, 5, 1}});  // tubes 1/15 .. 4/15 and 5/bg(HBV)

    ASSERT_TRUE(open_dialog(heard("L")));
    // Every reading is in; the key after "L" has not been handled yet.
    for (int row = 1; row <= 5; ++row) {
        EXPECT_EQ(cell(3, row), QString::number(1000 + 10 * row)) << row;
        EXPECT_EQ(cell(4, row), QString::number(2000 + 10 * row)) << row;
        EXPECT_EQ(cell(5, row), "");
        EXPECT_EQ(cell(6, row), "");
    }
    EXPECT_EQ(cell(3, 6), "");  // positions 6 to 12 hold no tube
    EXPECT_EQ(dialog->Progress_cycle->value(), 120);
    EXPECT_EQ(dialog->Progress_protocol->value(), 100);
    EXPECT_EQ(dialog->StatusBar->Panel_Text(0), "ZUNA V3.2");
    EXPECT_EQ(dialog->Paint_Box->Channels(), 2);

    ASSERT_TRUE(until_closed());  // the key after "L" hands the results over
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_EQ(sim->commands(), joined({Opening, load_commands({.first = true, .tubes = "1 5", .total_tubes = 5,
                                                                .last = true})}));
    EXPECT_FALSE(dialog->Comm.PortOpen());
    EXPECT_TRUE(dialog->Meas_Thread->Finished());
    EXPECT_EQ(Protocol_Info, "SN00001");
    EXPECT_EQ(Meas_Complete, 1);
    EXPECT_EQ(Get_Line(Prot.Col_Fam[0], 0), "0.962");  // 1010 over the background tube's 1050
    EXPECT_EQ(Get_Line(Prot.Col_Result[0], 4), "фон");
    EXPECT_TRUE(Prot.Col_Rox[0].isEmpty());
}

TEST_F(Detection, FourChannelRunOfThreeLoads)
{
    sim::Scenario s;  // "ZUNA V4.4": it echoes every command
    s.profile.dark = {5, 6, 7, 8};
    for (int tube = 1; tube <= 36; ++tube)
        s.tubes[tube] = {1000 + tube, 2000 + tube, 3000 + tube, 4000 + tube};
    start_instrument(s);
    make_protocol({{"HBV", 1, 30, 2}});  // the third load holds six tubes

    ASSERT_TRUE(open_dialog(heard("L"), 60s));
    for (int row : {1, 12, 13, 29, 30}) {
        EXPECT_EQ(cell(3, row), QString::number(1000 + row - 5)) << row;
        EXPECT_EQ(cell(4, row), QString::number(2000 + row - 6)) << row;
        EXPECT_EQ(cell(5, row), QString::number(3000 + row - 7)) << row;
        EXPECT_EQ(cell(6, row), QString::number(4000 + row - 8)) << row;
    }
    EXPECT_EQ(dialog->Table->RowCount(), 31);
    EXPECT_EQ(dialog->Table->Cells(0, 25), "");  // the load position is drawn, not stored
    EXPECT_EQ(dialog->Progress_cycle->value(), 120);
    EXPECT_EQ(dialog->Progress_protocol->value(), 100);
    EXPECT_EQ(dialog->Paint_Box->Channels(), 4);
    EXPECT_EQ(dialog->StatusBar->Panel_Text(3), "SN00001");

    ASSERT_TRUE(until_closed());
    const Commands expected = joined({
        Opening,
        load_commands({.first = true, .parameters = true, .tubes = "1 12", .total_tubes = 30}),
        load_commands({.parameters = true, .tubes = "13 24", .w_start = 40, .load_index = 1, .total_tubes = 30}),
        load_commands({.parameters = true, .tubes = "25 30", .w_start = 80, .load_index = 2, .total_tubes = 30,
                       .last = true}),
    });
    EXPECT_EQ(sim->commands(), expected);

    // Handed over: corrected for cross-talk (all divisors 3000), then judged.
    EXPECT_EQ(cell(3, 1), "995");
    EXPECT_EQ(cell(4, 1), "1994");
    EXPECT_EQ(cell(5, 1), "2992");
    EXPECT_EQ(cell(6, 1), "3992");
    EXPECT_FLOAT_EQ(Prot.Test_Norm_Fam[0], 1023.5f);  // the background tubes 1023 and 1024
    EXPECT_EQ(list_from_text(Prot.Col_Cy5[0]).size(), 30);
    EXPECT_EQ(Protocol_Info, "SN00001");
    EXPECT_EQ(Meas_Complete, 1);
    EXPECT_EQ(Res_Saved, 0);
}

TEST_F(Detection, UniformPositioningOfTheOldestInstrument)
{
    sim::Scenario s;
    s.profile = sim::profile("ZUNA V3.0");
    s.other_tubes = {500, 500, 0, 0};
    start_instrument(s);
    make_protocol({{"HBV", 1, 3, 1}});

    ASSERT_TRUE(open_dialog());
    ASSERT_TRUE(until_closed());
    EXPECT_EQ(sim->commands(), joined({Opening, load_commands({.first = true, .tubes = "1 3", .total_tubes = 3,
                                                                .last = true, .positioning_mode = 0})}));
    EXPECT_EQ(Positioning_Mode, 0);
    EXPECT_EQ(Meas_Complete, 1);
}

TEST_F(Detection, AFourChannelInstrumentLeavesNoTraceOnTheNextDialog)
{
    sim::Scenario four;
    four.other_tubes = {500, 500, 500, 500};
    start_instrument(four);
    make_protocol({{"HBV", 1, 3, 1}});
    ASSERT_TRUE(open_dialog());
    ASSERT_TRUE(until_closed());
    ASSERT_EQ(dialog->Signals.Meas_Device_Version.get(), "4.4");

    // A two-channel instrument that names no version of its own.
    sim::Scenario two;
    two.profile = sim::profile("ZUNA V3.1");
    two.other_tubes = {500, 500, 0, 0};
    start_instrument(two);
    ASSERT_TRUE(open_dialog());
    ASSERT_TRUE(until_closed());
    EXPECT_EQ(dialog->Signals.Meas_Device_Version.get(), "");
    EXPECT_EQ(dialog->Paint_Box->Channels(), 2);
    EXPECT_EQ(heard_count("v"), 2);  // only the identity query asks; the run does not
    EXPECT_EQ(cell(5, 1), "");
}
