// A detection when something goes wrong: silence, "?", a wrong echo, an
// open cover, a positioner not found, an unknown instrument, a missing
// tube, background tubes out of their spread, a port that vanishes.
#include "detection_fixture.h"
#include "forms/animation_box.h"
#include "platform/widgets/pictures.h"

#include <algorithm>

namespace {

// Filled through arg() with the letter of the unanswered command, so one text serves every
// command. It is the Russian form because SetUp sets Language to 0.
const QString Silent_Ru = "Прибор не отвечает на команду!(%1) \r\nПродолжить измерения?";

// Five tubes (four and a background tube) of a two-channel instrument
// that does not echo; tube n reads 1000 + n in Fam and 2000 + n in Hex.
sim::Scenario plain_instrument()
{
    // A 3.x profile reads two channels, so Rox and Cy5 stay 0. All twelve positions get readings,
    // though a five-tube protocol uses only tubes 1 to 5.
    sim::Scenario s;
    s.profile = sim::profile("ZUNA V3.3");
    for (int tube = 1; tube <= 12; ++tube)
        s.tubes[tube] = {1000 + tube, 2000 + tube, 0, 0};
    return s;
}

// `count` commands from the `occurrence`-th `command` on.
Commands segment(const Commands& all, const std::string& command, size_t count, int occurrence = 1)
{
    // Each match that is not yet the wanted occurrence is stepped past by ++at, so the next find
    // starts after it. Example: in {M, S 17, M, S 16}, three commands from the second M give {M, S
    // 16}, the count clipped to what is left. Fewer occurrences than asked give an empty list.
    auto at = all.begin();
    for (int n = 0;; ++at) {
        at = std::find(at, all.end(), command);
        if (at == all.end())
            return {};
        if (++n == occurrence)
            break;
    }
    return Commands(at, at + qsizetype(std::min<size_t>(count, size_t(all.end() - at))));
}

// Language 0 gives a Box_Kind::Application box with Russian Yes and No buttons. The English form
// in the Language 1 test comes as Box_Kind::Dialog instead.
void expect_silence_box(const Shown_Box& box, const char* letter)
{
    EXPECT_EQ(box.kind, Box_Kind::Application);
    EXPECT_EQ(box.caption, "Ошибка связи");
    EXPECT_EQ(box.text, Silent_Ru.arg(letter));
    EXPECT_EQ(box.buttons, QStringList({"Да", "Нет"}));
    EXPECT_EQ(box.icon, Box_Icon::Error);
}

} // namespace

TEST_F(Detection, GoingOnAfterAnUnansweredReadingKeepsLaterReadingsOnTheirTubes)
{
    sim::Scenario s = plain_instrument();
    s.on("M", 3).silence();
    start_instrument(s);
    make_protocol({{"HBV", 1, 5, 1}});
    Dialog_Script script;
    script.answer(IDYES);

    // Served only until "L", so the table is checked before the key that follows it closes the
    // dialog and hands the results over.
    ASSERT_TRUE(open_dialog(heard("L"), 40s));
    ASSERT_EQ(script.shown().size(), 1u);
    expect_silence_box(script.shown()[0], "M");
    EXPECT_EQ(dialog->Paint_Box->Frame(), Detection_Frame_Rest);
    // Yes: the next command of the sequence, not the silent one again.
    EXPECT_EQ(segment(sim->commands(), "M", 3, 3), (Commands{"M", "S 17", "W 25 25"}));
    // Positions follow the step number, not the count of answered readings. On this two-channel
    // instrument Hex at step n reads tube n - 6, wrapping within 12, so step 9 still fills tube
    // 3's Hex. Steps 4 and 5 land on tubes 4 and 5 as usual.
    EXPECT_EQ(cell(3, 3), "");       // the third tube's Fam reading never came
    EXPECT_EQ(cell(4, 3), "2003");   // its Hex came at the ninth step
    EXPECT_EQ(cell(3, 4), "1004");
    EXPECT_EQ(cell(3, 5), "1005");

    ASSERT_TRUE(until_closed());
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_EQ(Meas_Complete, 1);
}

TEST_F(Detection, GivingUpAfterSilenceClosesAndSendsNothingMore)
{
    Language = 1;
    sim::Scenario s = plain_instrument();
    // The first key poll of the load goes unanswered, before any positioning command.
    s.on("K", 1).silence();
    start_instrument(s);
    make_protocol({{"HBV", 1, 5, 1}});
    Dialog_Script script;
    script.answer(IDNO);

    ASSERT_TRUE(open_dialog());
    ASSERT_TRUE(until_closed(15s));
    ASSERT_EQ(script.shown().size(), 1u);
    const Shown_Box& box = script.shown()[0];
    EXPECT_EQ(box.kind, Box_Kind::Dialog);
    EXPECT_EQ(box.text, "The Device does not answer the command! (K) \r\nContinue the detection?");
    EXPECT_EQ(box.buttons, QStringList({"Yes", "No"}));
    EXPECT_EQ(box.icon, Box_Icon::Error);
    EXPECT_EQ(dialog->windowTitle(), "PCR results detection");

    EXPECT_EQ(dialog->result(), QDialog::Rejected);
    EXPECT_FALSE(dialog->Comm.PortOpen());
    EXPECT_TRUE(dialog->Meas_Thread->Finished());
    // Events are served for another 300 ms after the close, and the command count stays unchanged.
    // This shows that No stops all traffic.
    const size_t heard_then = sim->commands().size();
    serve_until([] { return false; }, 300ms);
    EXPECT_EQ(sim->commands().size(), heard_then);
    EXPECT_EQ(sim->commands().back(), "K");
    EXPECT_EQ(Meas_Complete, 0);
}

TEST_F(Detection, NotUnderstoodAndWrongEchoesAreSentOnceMore)
{
    sim::Scenario s;  // "ZUNA V4.4" echoes
    s.other_tubes = {500, 500, 500, 500};
    s.on("T", 1).not_understood();
    s.on("K", 1).not_understood();
    s.on("K", 2).not_understood();  // a second "?" is handed on: the key is polled again
    // One wrong echo of W gives a second W. Two wrong echoes of E still give only two E, so a
    // repeat is not repeated and the run goes on to C.
    s.on("W", 1).wrong_echo();
    s.on("E", 1).wrong_echo();
    s.on("E", 2).wrong_echo();
    start_instrument(s);
    make_protocol({{"HBV", 1, 3, 1}});

    ASSERT_TRUE(open_dialog());
    ASSERT_TRUE(until_closed());
    EXPECT_EQ(segment(sim->commands(), "P 15", 9),
              (Commands{"P 15", "T 1 3", "T 1 3", "K", "K", "K", "C", "W 0 0", "W 0 0"}));
    EXPECT_EQ(segment(sim->commands(), "F", 5), (Commands{"F", "E", "E", "C", "L"}));
    // Each load's positioning sends S 10 twice, so a count of two means no other command was
    // doubled.
    EXPECT_EQ(heard_count("S 10"), 2);  // no other command went twice
    const auto t = sim->transcript();
    // Finds the third K in the transcript. The gap since the entry before it shows that, after a
    // second "?", the key is polled again only after a pause.
    const auto third_k = std::find_if(t.begin(), t.end(), [n = 0](const sim::Transcript_Entry& e) mutable {
        return e.command == "K" && ++n == 3;
    });
    ASSERT_NE(third_k, t.end());
    EXPECT_GE(third_k->received - (third_k - 1)->received, 100ms);
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
}

TEST_F(Detection, AnOpenCoverIsReportedAndTheKeyPolledAgain)
{
    // Both answers run in turn, each with a fresh instrument, protocol and dialog;
    // start_instrument and open_dialog replace the previous ones.
    for (const int answer : {IDNO, IDYES}) {
        sim::Scenario s = plain_instrument();
        s.on("C", 1).reply("1");
        start_instrument(s);
        make_protocol({{"HBV", 1, 5, 1}});
        Dialog_Script script;
        script.answer(answer);

        // In the No case "W 0 0" comes only after the key and the cover are checked again, so this
        // wait covers the whole retry.
        ASSERT_TRUE(open_dialog(heard("W 0 0")));
        ASSERT_EQ(script.shown().size(), 1u);
        const Shown_Box& box = script.shown()[0];
        EXPECT_EQ(box.kind, Box_Kind::Application);
        EXPECT_EQ(box.caption, "Внимание!");
        EXPECT_EQ(box.text, "Внимание! Необходимо закрыть крышку прибора!\r\nВ противном случае, возможны "
                            "недостоверные результаты...\r\nПродолжить выполнение детекции?");
        EXPECT_EQ(box.icon, Box_Icon::Warning);
        if (answer == IDNO) {
            // No sends U, then polls the key and checks the cover again. It shows the open-cover
            // message and leaves Timer_att running.
            EXPECT_EQ(segment(sim->commands(), "T 1 5", 7), (Commands{"T 1 5", "K", "C", "U", "K", "C", "W 0 0"}));
            EXPECT_EQ(dialog->Message->text(), "Открыта крышка!");
            EXPECT_TRUE(dialog->Timer_att->isActive());
        } else {
            // Yes: the run goes on with the cover open.
            EXPECT_EQ(segment(sim->commands(), "T 1 5", 4), (Commands{"T 1 5", "K", "C", "W 0 0"}));
        }
        // The run is not waited out, so the dialog is closed by hand before the next pass replaces
        // it.
        dialog->close();
        EXPECT_FALSE(dialog->isVisible());
    }
}

TEST_F(Detection, APositionerNotFoundIsSearchedAgainOrTheRunEnds)
{
    for (const int answer : {IDYES, IDNO}) {
        sim::Scenario s = plain_instrument();
        s.positioner_missing = 1;
        start_instrument(s);
        make_protocol({{"HBV", 1, 5, 1}});
        Dialog_Script script;
        script.answer(answer);

        // Meas_Thread is null-checked because the condition may run before the dialog creates it.
        // Yes ends the wait at the first M, No at the finished thread.
        ASSERT_TRUE(open_dialog(
            [&] { return heard_count("M") > 0 || (dialog->Meas_Thread && dialog->Meas_Thread->Finished()); }));
        ASSERT_EQ(script.shown().size(), 1u);
        EXPECT_EQ(script.shown()[0].caption, "Ошибка в приборе");
        EXPECT_EQ(script.shown()[0].text, "Не обнаружен концевик! Необходимо повторить позиционирование.");
        EXPECT_EQ(script.shown()[0].buttons, QStringList({"Да", "Нет"}));
        if (answer == IDYES) {
            // Yes repeats the whole search S 10, S 0, S 10, B once more before the ordinary S 0
            // and first M.
            EXPECT_EQ(segment(sim->commands(), "W 0 0", 11),
                      (Commands{"W 0 0", "S 10", "S 0", "S 10", "B", "S 10", "S 0", "S 10", "B", "S 0", "M"}));
            dialog->close();
        } else {
            ASSERT_TRUE(until_closed(2s));
            EXPECT_EQ(sim->commands().back(), "B");
            EXPECT_FALSE(dialog->Comm.PortOpen());
        }
    }
}

TEST_F(Detection, AnInstrumentOfUnknownVersionEndsTheRun)
{
    sim::Scenario s;
    // Every "V" gets an identity with an unknown version. The opening still sends v and X, but the
    // load's V is the last command heard.
    s.on("V").reply("ZUNA V9.9 SN00001 1");
    start_instrument(s);
    make_protocol({{"HBV", 1, 5, 1}});
    Dialog_Script script;
    script.answer(IDOK);

    ASSERT_TRUE(open_dialog());
    ASSERT_TRUE(until_closed(5s));
    ASSERT_EQ(script.shown().size(), 1u);
    EXPECT_EQ(script.shown()[0].caption, "Версия прибора");
    EXPECT_EQ(script.shown()[0].text, "Требуйте обновленной версии программы");
    EXPECT_EQ(script.shown()[0].icon, Box_Icon::Error);
    EXPECT_EQ(sim->commands(), (Commands{"", "V", "v", "X", "V"}));
    EXPECT_EQ(dialog->result(), QDialog::Rejected);
    EXPECT_FALSE(dialog->Comm.PortOpen());
}

TEST_F(Detection, AMissingTubeIsReportedWithItsPosition)
{
    sim::Scenario s = plain_instrument();
    // Fon_fam and Fon_hex are 100 from SetUp. Tube 3 reads empty in both channels HBV uses, so it
    // alone is missing; tube 4's Hex of 900 keeps it present.
    s.tubes[3] = {50, 100, 0, 0};  // at or below the background level in both channels
    s.tubes[4] = {50, 900, 0, 0};  // only in Fam
    start_instrument(s);
    make_protocol({{"HBV", 1, 5, 1}});

    ASSERT_TRUE(open_dialog(heard("N 3")));
    EXPECT_EQ(dialog->Message->text(), "Возможно отсутствуют пробирки!");
    EXPECT_TRUE(dialog->Ok_Button->isEnabled());
    EXPECT_TRUE(dialog->Run.Empty(3, 0));
    EXPECT_TRUE(dialog->Run.Empty(3, 1));
    EXPECT_TRUE(dialog->Run.Empty(4, 0));
    EXPECT_FALSE(dialog->Run.Any_Empty(5));

    ASSERT_TRUE(until_closed());
    EXPECT_EQ(segment(sim->commands(), "F", 4), (Commands{"F", "N 3", "K", "E"}));
}

TEST_F(Detection, BackgroundTubesOutOfTheirSpreadAreReported)
{
    // With a 10 percent spread allowed, background Fam readings of 1000 and 700 differ by 30
    // percent and raise the warning. The warning does not stop the hand-over.
    Err_fon = 10;
    sim::Scenario s = plain_instrument();
    s.tubes[4] = {1000, 500, 0, 0};
    s.tubes[5] = {700, 500, 0, 0};  // 30 percent below the other
    start_instrument(s);
    make_protocol({{"HBV", 1, 5, 2}});
    Dialog_Script script;
    script.answer(IDOK);

    ASSERT_TRUE(open_dialog());
    ASSERT_TRUE(until_closed());
    ASSERT_EQ(script.shown().size(), 1u);
    EXPECT_EQ(script.shown()[0].caption, "Детекция");
    EXPECT_EQ(script.shown()[0].text, "Обратите внимание на значения фоновых пробирок!\r\nВозможно перепутаны пробирки.");
    EXPECT_EQ(script.shown()[0].icon, Box_Icon::Warning);
    EXPECT_EQ(dialog->List_Fam_fon, QStringList({"1000", "700"}));
    EXPECT_EQ(Meas_Complete, 1);
}

TEST_F(Detection, APortThatVanishesCountsAsSilence)
{
    sim::Scenario s = plain_instrument();
    // From the fifth M on the port is gone, so every later command goes unanswered.
    s.on("M", 5).vanish();
    start_instrument(s);
    make_protocol({{"HBV", 1, 5, 1}});
    Dialog_Script script;
    script.answer(IDYES).answer(IDNO);  // go on: the port is still gone; then give up

    ASSERT_TRUE(open_dialog());
    ASSERT_TRUE(until_closed(15s));
    ASSERT_EQ(script.shown().size(), 2u);
    expect_silence_box(script.shown()[0], "M");
    // After Yes, the next command of the sequence, an S, goes into the vanished port and is
    // unanswered too.
    expect_silence_box(script.shown()[1], "S");
    // Commands sent after the port vanished never reach the instrument, so the last one heard is
    // the fifth M.
    EXPECT_EQ(sim->commands().back(), "M");
    EXPECT_FALSE(dialog->Comm.PortOpen());
    EXPECT_EQ(dialog->result(), QDialog::Rejected);
}
