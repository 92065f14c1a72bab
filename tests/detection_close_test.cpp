// Leaving a detection: the close box during each of the run's waits, Back,
// Cancel, a port that cannot be opened; and the simulated readings.
#include "detection_fixture.h"

#include <QBarSet>

#include <algorithm>

namespace {

// One parameter of the Closing suite. arrange alters the scenario before the instrument starts,
// and the dialog is closed after the instrument has heard command times times, plus the extra wait
// given by then.
struct Wait_Case {
    const char* name;
    std::function<void(sim::Scenario&)> arrange;
    std::string command;  // the run waits once the instrument has heard this
    int times;
    std::chrono::milliseconds then{0};  // and a little longer
};

// Closes the dialog while the run waits, and checks that it ended at once,
// closed its port and sent nothing after.
void expect_quick_close(TMeasure_Form& dialog, const sim::Simulated_Instrument& instrument)
{
    const auto asked = std::chrono::steady_clock::now();
    dialog.close();
    // close() must return within 500 ms, well under the run's longer waits, so it cannot be
    // waiting them out.
    EXPECT_LT(std::chrono::steady_clock::now() - asked, 500ms);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_FALSE(dialog.Comm.PortOpen());
    EXPECT_TRUE(dialog.Meas_Thread->Finished());
    // The animation thread may be left suspended instead of finished; either state means it no
    // longer runs.
    EXPECT_TRUE(dialog.Anim_Thread->Finished() || dialog.Anim_Thread->Suspended());
    const size_t heard = instrument.commands().size();
    // Serving for 300 ms with a condition that never becomes true gives any late command the
    // chance to arrive and be counted.
    serve_until([] { return false; }, 300ms);
    EXPECT_EQ(instrument.commands().size(), heard);
}

// Lets gtest print a failing parameter by its name instead of its raw bytes.
void PrintTo(const Wait_Case& wait, std::ostream* out)
{
    *out << wait.name;
}

class Closing : public Detection, public ::testing::WithParamInterface<Wait_Case> {};

} // namespace

TEST_P(Closing, DuringTheWaitEndsTheRunAtOnce)
{
    sim::Scenario s;
    s.profile = sim::profile("ZUNA V3.3");
    s.other_tubes = {500, 500, 0, 0};
    // The case's arrange runs before start_instrument, so its changes are in place when the
    // instrument starts.
    GetParam().arrange(s);
    start_instrument(s);
    make_protocol({{"HBV", 1, 4, 1}});

    // Fails if the instrument has not heard the case's command the given number of times within 30
    // s.
    ASSERT_TRUE(open_dialog(heard(GetParam().command, GetParam().times), 30s));
    serve_until([] { return false; }, GetParam().then);
    expect_quick_close(*dialog, *sim);
    EXPECT_EQ(dialog->result(), QDialog::Rejected);
    // A run that was closed leaves Meas_Complete at 0, so no results are handed over.
    EXPECT_EQ(Meas_Complete, 0);
}

// With key_press_at or cover_open_at at 0, the run stays waiting at "K" or "C". Silencing the
// second "M" leaves a command with no reply. AfterTheLoad closes the dialog 300 ms into the wait
// after "E".
INSTANTIATE_TEST_SUITE_P(
    Detection, Closing,
    ::testing::Values(
        Wait_Case{"ForTheKey", [](sim::Scenario& s) { s.key_press_at = 0; }, "K", 3},
        Wait_Case{"InTheAnimation", [](sim::Scenario&) {}, "B", 1},
        Wait_Case{"AfterTheLoad", [](sim::Scenario&) {}, "E", 1, 300ms},
        Wait_Case{"ForTheCover", [](sim::Scenario& s) { s.cover_open_at = 0; }, "C", 4},
        Wait_Case{"ForAnUnansweredCommand", [](sim::Scenario& s) { s.on("M", 2).silence(); }, "M", 2}),
    [](const ::testing::TestParamInfo<Wait_Case>& info) { return std::string(info.param.name); });

TEST_F(Detection, BackRepeatsTheLoadsBefore)
{
    sim::Scenario s;
    s.profile = sim::profile("ZUNA V3.3");
    s.other_tubes = {500, 500, 0, 0};
    s.key_press_at = 0;  // Ok stands in for the instrument's key
    start_instrument(s);
    make_protocol({{"HBV", 1, 30, 2}});

    // True once command t has been heard times times and Run.Last_Reply_K is set, which is the
    // point at which Ok can be clicked.
    const auto waiting_for_key_after = [this](const std::string& t, int times) {
        return [this, t, times] { return heard_count(t) >= times && dialog->Run.Last_Reply_K; };
    };
    ASSERT_TRUE(open_dialog(waiting_for_key_after("T 1 12", 1)));
    dialog->Ok_Button->click();
    ASSERT_TRUE(serve_until(waiting_for_key_after("T 13 24", 1)));
    dialog->Ok_Button->click();
    ASSERT_TRUE(serve_until(waiting_for_key_after("T 25 30", 1)));
    // Row 24 holding a reading shows that the second load finished before Back is tried.
    ASSERT_EQ(cell(3, 24), "500");
    EXPECT_TRUE(dialog->Back_Button->isEnabled());

    Dialog_Script script;
    // Each of the two Back clicks asks for confirmation, and both are answered yes.
    script.answer(IDYES).answer(IDYES);
    dialog->Back_Button->click();
    EXPECT_EQ(dialog->Run.Load_Index, 1);
    EXPECT_EQ(dialog->Message->text(), "Установите пробирки с 13/15  по 24/15");
    // The expected progress is (12 + 13) * 100 / 30, which is 83 in integer division.
    EXPECT_EQ(dialog->Progress_protocol->value(), (12 + 13) * 100 / 30);
    // Going back clears the rows of the load it returns to and of the loads after it, while row 12
    // of the first load keeps its reading.
    EXPECT_EQ(cell(3, 13), "");
    EXPECT_EQ(cell(3, 24), "");
    EXPECT_EQ(cell(3, 12), "500");
    EXPECT_TRUE(dialog->Back_Button->isEnabled());
    ASSERT_TRUE(serve_until(heard("T 13 24", 2)));

    dialog->Back_Button->click();
    EXPECT_EQ(dialog->Run.Load_Index, 0);
    EXPECT_FALSE(dialog->Back_Button->isEnabled());
    EXPECT_EQ(dialog->Message->text(), "Установите пробирки с 1/15  по 12/15");
    EXPECT_EQ(cell(3, 1), "");
    ASSERT_TRUE(serve_until(heard("T 1 12", 2)));
    EXPECT_EQ(script.shown().size(), 2u);
    EXPECT_EQ(script.shown()[0].text, "Вы уверены, что надо повторить детекцию?");
    EXPECT_EQ(script.shown()[0].buttons, QStringList({"Да", "Нет"}));

    // Each Back started the load again at "T": no identity, no protocol number.
    const Commands all = sim->commands();
    // Only commands from the start of the third load are examined, so the identity and protocol
    // commands of the opening are left out.
    const auto third_load = std::find(all.begin(), all.end(), "T 25 30");
    Commands after;
    for (auto c = third_load; c != all.end(); ++c)
        if (!c->empty() && (c->front() == 'T' || c->front() == 'V' || c->front() == 'P'))
            after.push_back(*c);
    EXPECT_EQ(after, (Commands{"T 25 30", "T 13 24", "T 1 12"}));
    expect_quick_close(*dialog, *sim);
}

TEST_F(Detection, CancelLeavesWithoutResultsOnlyWhenConfirmed)
{
    sim::Scenario s;
    s.key_press_at = 0;
    start_instrument(s);
    make_protocol({{"HBV", 1, 4, 1}});
    Meas_Complete = 1;
    ASSERT_TRUE(open_dialog(heard("K", 2)));
    EXPECT_EQ(Meas_Complete, 0);  // opening the dialog clears it

    Dialog_Script script;
    // The first Cancel is answered no, which keeps the dialog open; the yes is kept for the later
    // Cancel.
    script.answer(IDNO).answer(IDYES);
    dialog->Cancel_Button->click();
    EXPECT_TRUE(dialog->isVisible());
    ASSERT_EQ(script.shown().size(), 1u);
    EXPECT_EQ(script.shown()[0].caption, "Детекция");
    EXPECT_EQ(script.shown()[0].text, "Вы уверены, что надо закончить детекцию без сохранения результатов?");
    EXPECT_EQ(script.shown()[0].icon, Box_Icon::Question);

    expect_quick_close(*dialog, *sim);  // not yet: the close box does not ask
    EXPECT_EQ(dialog->result(), QDialog::Rejected);
    EXPECT_EQ(Meas_Complete, 0);
    EXPECT_TRUE(Prot.Col_Fam[0].isEmpty());
    // One answer left shows that the close box used none.
    EXPECT_EQ(script.answers_left(), 1);

    // The "K" count carries over from the first opening, so the wait is for two more than have
    // already been heard.
    ASSERT_TRUE(open_dialog(heard("K", heard_count("K") + 2)));
    // The remaining yes confirms this Cancel, so the dialog closes along with its port.
    dialog->Cancel_Button->click();
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_FALSE(dialog->Comm.PortOpen());
}

TEST_F(Detection, APortThatCannotBeOpenedLeavesTheDialogClosable)
{
    // No serial ports are offered, so port 7 cannot be opened.
    Sim_Ports nothing(Sim_Ports::none());
    Com_Port = 7;
    make_protocol({{"HBV", 1, 4, 1}});
    Dialog_Script script;
    script.answer(IDOK);

    // Waits for the error box instead of a command, since none can be sent.
    ASSERT_TRUE(open_dialog([&] { return !script.shown().empty(); }, 5s));
    EXPECT_EQ(script.shown()[0].caption, "Zuna");
    EXPECT_TRUE(script.shown()[0].text.startsWith("Invalid port number"));
    serve_until([] { return false; }, 200ms);
    EXPECT_TRUE(dialog->Meas_Thread->Suspended());  // never started
    EXPECT_FALSE(dialog->Meas_Thread->Finished());
    EXPECT_EQ(dialog->Table->RowCount(), 13);
    dialog->close();
    EXPECT_FALSE(dialog->isVisible());
}

TEST_F(Detection, SimulatedReadingsFillTheFirstTwelveRows)
{
    TMeasure_Form simulated(form.get());
    Dialog_Script script;
    script.answer(IDOK);
    simulated.SpeedButton1Click();  // no file yet: nothing changes
    ASSERT_EQ(script.shown().size(), 1u);
    EXPECT_EQ(script.shown()[0].caption, "Zuna");
    EXPECT_EQ(simulated.Table->Cells(3, 1), "");

    // Three short lines of numbers. Rows 1 to 12 take their values in columns 3 to 6, and missing
    // numbers become 0.
    write("Data_imitation.txt", "1 2 3 4\r\n5 6 7 8\r\n9 10\r\n");
    // Set beforehand so the test can show that reading the file clears it.
    simulated.Signals.Send_N_Command = true;
    simulated.SpeedButton1Click();
    const auto at = [&](int column, int row) { return simulated.Table->Cells(column, row).trimmed(); };
    EXPECT_EQ(at(3, 1), "1");
    EXPECT_EQ(at(6, 2), "8");
    EXPECT_EQ(at(4, 3), "10");
    EXPECT_EQ(at(5, 3), "0");  // a short line gives zeros
    EXPECT_EQ(at(3, 12), "0");  // and so do the missing lines
    EXPECT_FALSE(simulated.Signals.Send_N_Command);
    ASSERT_EQ(simulated.Series1->count(), 14);
    EXPECT_EQ(simulated.Series1->at(1), 1);
    EXPECT_EQ(simulated.Series4->at(2), 8);
}
