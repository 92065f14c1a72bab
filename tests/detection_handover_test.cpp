// Ok after a detection: the results go into the protocol once, whole, and
// a new protocol measured through Measure is saved and read back as shown.
#include "detection_fixture.h"
#include "platform/text/cp1251.h"
#include "platform/widgets/status_bar.h"
#include "results/get_line.h"

namespace {

// A finished four-channel detection of one test (two tubes and a
// background tube), without a run: the table as the reply handler leaves it.
void finished_detection(TMeasure_Form& dialog)
{
    // Test_Count 1 and a finished three-tube Detection_Run let Ok hand the table over, and version
    // 4.4 gives four channels. Rows 1 and 2 are the test's tubes and row 3 its background tube,
    // centred as the dialog stores them; "abc" and "" are cells without a number.
    dialog.Test_Count = 1;
    dialog.Run = Detection_Run(3);
    dialog.Run.Detection_Finished = true;
    dialog.Signals.Meas_Device_Version.set("4.4");
    const char* const cells[3][4] = {{"3000", "600", "0", "0"}, {"1000", "3000", "abc", ""}, {"1000", "1000", "1000", "1000"}};
    for (int row = 1; row <= 3; ++row)
        for (int k = 0; k < 4; ++k)
            dialog.Table->Set_Cell(3 + k, row, dialog.Center_In_Table(cells[row - 1][k], 3 + k));
}

} // namespace

TEST_F(Detection, OkBeforeTheEndStandsInForTheKeyOnly)
{
    make_protocol({{"HBV", 1, 3, 1}});
    TMeasure_Form dialog(form.get());
    finished_detection(dialog);
    // The run is not finished yet and the last reply answered the key. Ok then only records the
    // press and neither corrects nor hands over anything.
    dialog.Run.Detection_Finished = false;
    dialog.Run.Last_Reply_K = true;

    dialog.Ok_ButtonClick();
    EXPECT_TRUE(dialog.Signals.Ok_Pressed);
    EXPECT_EQ(dialog.Table->Cells(3, 1).trimmed(), "3000");
    EXPECT_TRUE(Prot.Col_Fam[0].isEmpty());
    EXPECT_EQ(Meas_Complete, 0);
}

TEST_F(Detection, ASecondOkHandsNothingOverAgain)
{
    make_protocol({{"HBV", 1, 3, 1}});
    // Res_Saved is 1 before the first Ok, which clears it. Set again before the second Ok, it
    // stays 1, showing nothing was handed over twice.
    Res_Saved = 1;
    TMeasure_Form dialog(form.get());
    finished_detection(dialog);

    dialog.Ok_ButtonClick();
    // 3000 - 600/3000 and 600 - 3000/3000; cells without a number count as 0.
    EXPECT_EQ(dialog.Table->Cells(3, 1).trimmed(), "3000");
    EXPECT_EQ(dialog.Table->Cells(4, 1).trimmed(), "599");
    EXPECT_EQ(dialog.Table->Cells(5, 2).trimmed(), "0");
    EXPECT_EQ(dialog.Table->Cells(6, 2).trimmed(), "0");
    EXPECT_EQ(Get_Line(Prot.Col_Fam[0], 0), "3.000");
    EXPECT_EQ(Get_Line(Prot.Col_Result[0], 2), "фон");
    EXPECT_EQ(Meas_Complete, 1);
    EXPECT_EQ(Res_Saved, 0);
    // A copy of the protocol after the first hand-over, compared with the protocol after the
    // second Ok.
    const Protocol handed_over = Prot;

    Res_Saved = 1;
    dialog.Ok_ButtonClick();
    EXPECT_EQ(dialog.Table->Cells(4, 1).trimmed(), "599");  // not corrected twice
    EXPECT_EQ(Prot.Col_Hex[0], handed_over.Col_Hex[0]);
    EXPECT_EQ(Prot.Test_Norm_Fam[0], handed_over.Test_Norm_Fam[0]);
    EXPECT_EQ(Res_Saved, 1);
}

TEST_F(Detection, MeasuredProtocolIsSavedAndReadBackAsShown)
{
    // A protocol of two tests, measured through the Measure command.
    sim::Scenario s;  // "ZUNA V4.4"
    s.profile.device_parameters = {1000000, 1000000, 1000000, 1000000, 1000000, 1000000};
    s.tubes = {
        {1, {2000, 1000, 250, 250}}, {2, {400, 100, 250, 250}},  {3, {500, 500, 250, 250}},
        {4, {1000, 2000, 250, 250}}, {5, {1000, 500, 250, 250}}, {6, {1000, 1000, 250, 250}},
    };
    start_instrument(s);
    // Two tests of three tubes, the last of each its background tube.
    make_protocol({{"HBV", 1, 3, 1}, {"HCV", 4, 6, 1}});
    form->Operator_label->setText("Ivanov");
    form->Operator = {"Ivanov"};
    form->Dir = {App_Dir};

    Dialog_Script script;
    // Measure opens the detection through the script. The answer shows it non-modally, serves
    // events until it closes and returns its result as the modal result.
    script.answer([this](QDialog& opened) {
        auto& detection = static_cast<TMeasure_Form&>(opened);
        detection.show();
        EXPECT_TRUE(serve_until([&] { return !detection.isVisible(); }, 40s));
        return detection.result();
    });
    form->Measure_submenuClick();
    ASSERT_EQ(script.shown().size(), 1u);
    ASSERT_TRUE(serve_until([this] { return sim->commands().back() == "F"; }, 2s));  // "A" and "F" follow the dialog
    const Commands all = sim->commands();
    EXPECT_EQ(Commands(all.end() - 4, all.end()), (Commands{"L", "K", "A", "F"}));
    EXPECT_EQ(Meas_Complete, 1);

    // Columns 0 to 6 of the first three grid rows, trimmed and joined with |, give one string for
    // the HBV block. The same string is compared again after the file is read back.
    QString shown;
    for (int row = 1; row <= 3; ++row)
        for (int column = 0; column <= 6; ++column)
            shown += form->GRID->Cells(column, row).trimmed() + u'|';
    // Values are divided by the background tube's reading in the same channel. Fam 2000 and 400
    // over tube 3's 500 give 4.000 and 0.800.
    EXPECT_EQ(shown.toStdString(), "1/15||+|4.000|2.000|1.000|1.000|"
                     "2/15||нд|0.800|0.200|1.000|1.000|"
                     "3/фон(HBV)|фон|фон|1.000|1.000|1.000|1.000|");

    // Timer1 is stopped before panel 0 gets a fixed text, so the date line written from that panel
    // matches the expected file.
    form->Timer1->stop();
    form->StatusBar->Set_Panel_Text(0, " 5 марта 2025,  9:05:02");
    Dialog_Script save;
    save.answer(path("p15.zun"));
    form->Save_submenuClick();
    const QString expected = QString(
        "Дата:  5 марта 2025,  9:05:02\r\n"
        "Протокол: 15 SN00001\r\n"
        "Оператор: Ivanov\r\n"
        "Тест: HBV 164\r\n"
        "Пределы: 1.5 3 0.5 0 0 0 0 0\r\n"
        "Примечание: \r\n"
        "Нормировка: 500 500 250 250\r\n"
        "Максимум: 4 2 1 1\r\n"
        "Кол-во: 3\r\n"
        //  tube (17)       sample (15)       result (11)  Fam     Hex     Rox     Cy5
        "             1/15                         +   4.000   2.000   1.000   1.000\r\n"
        "             2/15                        нд   0.800   0.200   1.000   1.000\r\n"
        "       3/фон(HBV)            фон        фон   1.000   1.000   1.000   1.000\r\n"
        "Тест: HCV 161\r\n"
        "Пределы: 0.5 0 1.5 3 0 0 0 0\r\n"
        "Примечание: \r\n"
        "Нормировка: 1000 1000 250 250\r\n"
        "Максимум: 1 2 1 1\r\n"
        "Кол-во: 3\r\n"
        "             4/15                         ?   1.000   2.000   1.000   1.000\r\n"
        "             5/15                         -   1.000   0.500   1.000   1.000\r\n"
        "       6/фон(HCV)            фон        фон   1.000   1.000   1.000   1.000\r\n"
        "$$$\r\n");
    // The file is decoded from cp1251 and compared whole: a header block per test, fixed-width
    // columns and $$$ at the end.
    EXPECT_EQ(from_cp1251(read("p15.zun")).toStdString(), expected.toStdString());

    Dialog_Script open;
    open.answer(path("p15.zun"));
    form->Open_submenuClick();
    QString read_back;
    for (int row = 1; row <= 3; ++row)
        for (int column = 0; column <= 6; ++column)
            read_back += form->GRID->Cells(column, row).trimmed() + u'|';
    EXPECT_EQ(read_back.toStdString(), shown.toStdString());
}
