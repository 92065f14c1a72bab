/*
 * Tests drive the main window's Save and Open commands for result files, as a user would, and
 * check both the files and the program's global state. measured_protocol puts the window and the
 * global flags into the state a finished measurement leaves. save_as and open run a command under
 * a Dialog_Script, which answers each dialog in the order the answers were queued and records
 * every box shown. The globals carry over between commands within a test, so each step depends on
 * the flags the earlier steps left, above all Res_Saved, Protocol_Created and From_File.
 */
#include "app/new_protocol_build.h"
#include "file_size_limit.h"
#include "main_form_fixture.h"
#include "platform/widgets/message_boxes.h"
#include "platform/widgets/status_bar.h"
#include "platform/widgets/string_grid.h"
#include "result_file_sample.h"
#include "resident_memory.h"
#include "results/get_line.h"

#include <QDir>
#include <QFileInfo>

namespace {

// The leading space is part of the expected text: Save copies the status-bar date into the file
// and into panel 3, and Open puts it back into panel 3 with one space more.
const QString Date_Text = " 5 марта 2025,  9:05:02";

} // namespace

class ResultFileCommands : public Main_Form_Test {
protected:
    // The sample protocol, measured and accepted, as the main window shows it.
    void measured_protocol()
    {
        // Each field below is one that Save writes or Open restores, so the assertions can tell
        // file contents apart from what was already on screen.
        Prot = sample_protocol();
        form->TestEnable->addItems({"HBV", "MULTI"});
        form->TestEnable->setVisible(true);
        form->Protocol_label->setText("12");
        form->Operator_label->setText("Ivanov");
        form->Operator = {"Petrov", "Ivanov"};
        form->Dir = {"/p", App_Dir};
        form->StatusBar->Set_Panel_Text(0, Date_Text);
        Protocol_Info = "SN0451";
        // These three flags make up the unsaved-measurement state: Save is allowed, and Open first
        // asks whether to save. Tests that want Open to go straight to its file dialog set
        // Res_Saved to 1.
        Protocol_Created = Meas_Complete = 1;
        Res_Saved = 0;
    }

    // Saves through a scripted dialog that chooses `name`; the boxes shown.
    std::vector<Shown_Box> save_as(const QString& name)
    {
        // Only one answer is queued: the path for the save dialog. Any further box still appears
        // in shown(), so tests can count the boxes.
        Dialog_Script script;
        script.answer(path(name));
        form->Save_submenuClick();
        return script.shown();
    }

    std::vector<Shown_Box> open(const QString& name)
    {
        Dialog_Script script;
        script.answer(path(name));
        form->Open_submenuClick();
        return script.shown();
    }

    // Flags and entries that a failed save must leave alone.
    void expect_nothing_recorded()
    {
        // Entry 0 is set to "Ivanov 11" by the test before each failed save, so a failed save must
        // leave it unchanged.
        EXPECT_EQ(Res_Saved, 0);
        EXPECT_EQ(Protocol_Dat_Changed, 0);
        EXPECT_EQ(Protocol_Dat_Lines[0], "Ivanov 11");
        EXPECT_EQ(form->StatusBar->Panel_Text(3), "");
    }
};

TEST_F(ResultFileCommands, SaveWritesTheFileRecordsTheNumberAndOpenReadsItBack)
{
    measured_protocol();
    // Entry 0 belongs to another operator, so the save records the operator and protocol number,
    // "Ivanov 12", in entry 1.
    Protocol_Dat_Lines[0] = "Petrov 3";
    const auto saved = save_as("p12.zun");
    ASSERT_EQ(saved.size(), 1u);
    EXPECT_EQ(saved[0].kind, Box_Kind::Save_File);
    EXPECT_EQ(saved[0].caption, "Сохранение результатов");
    EXPECT_EQ(saved[0].text, "Файл результатов (*.zun)");

    // Language is 0 here, so the file carries Russian labels along with Protocol_Info.
    EXPECT_EQ(read("p12.zun"), sample_file(Russian_Labels, "SN0451"));
    const auto permissions = QFile::permissions(path("p12.zun"));
    // A saved file loses every write permission, which is why the benchmark restores them before
    // removing one.
    EXPECT_FALSE(permissions & (QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther));
    EXPECT_TRUE(permissions & QFile::ReadOwner);
    EXPECT_EQ(form->StatusBar->Panel_Text(3), "p12.zun__" + Date_Text);
    EXPECT_EQ(Res_Saved, 1);
    EXPECT_EQ(Protocol_Created, 1);
    EXPECT_EQ(Meas_Complete, 1);
    EXPECT_EQ(Protocol_Dat_Lines[1], "Ivanov 12");
    EXPECT_EQ(Protocol_Dat_Changed, 1);

    // Another protocol on screen, then the file again.
    Prot = {};
    form->TestEnable->clear();
    form->Protocol_label->setText("99");
    Protocol_Info.clear();
    Grid_Click_Flags.fill(1);
    // Res_Saved is still 1 from the save, so Open asks nothing first, and its file dialog is the
    // only box.
    EXPECT_EQ(open("p12.zun").size(), 1u);

    // An opened file counts as saved but not measured, and that is what makes the Save below
    // refuse it.
    EXPECT_EQ(From_File, 1);
    EXPECT_EQ(Protocol_Created, 0);
    EXPECT_EQ(Meas_Complete, 0);
    EXPECT_EQ(Res_Saved, 1);
    EXPECT_EQ(form->Protocol_label->text(), "12");
    EXPECT_EQ(form->Operator_label->text(), "Ivanov");
    EXPECT_EQ(Protocol_Info, "SN0451");
    EXPECT_EQ(form->StatusBar->Panel_Text(3), "p12.zun__ " + Date_Text);
    ASSERT_EQ(form->TestEnable->count(), 2);
    EXPECT_EQ(form->TestEnable->itemText(1), "MULTI");
    EXPECT_EQ(form->TestEnable->currentIndex(), 0);
    EXPECT_TRUE(form->TestEnable->isVisibleTo(form.get()));
    EXPECT_EQ(Grid_Click_Flags[0], 0);
    EXPECT_EQ(Prot.Test_Background[0], 1);
    // Each field is read back centred for its grid column and ended by CRLF. For example, the tube
    // column holds "1", "A_1" and "3".
    EXPECT_EQ(Prot.Col_Tube[0], form->Center_In_GRID("1", 0) + "\r\n" + form->Center_In_GRID("A_1", 0) + "\r\n"
                                    + form->Center_In_GRID("3", 0) + "\r\n");
    EXPECT_EQ(Get_Line(Prot.Col_Sample[1], 0), "ABCDEFGHIJKLMN");
    EXPECT_EQ(Get_Line(Prot.Col_Result[0], 2), "фон");
    EXPECT_EQ(form->GRID->Cells(1, 1).trimmed(), "Иванов");
    EXPECT_EQ(form->Remark_label->text(), "контроль партии");

    // Neither saved nor opened files are saved again.
    Dialog_Script refused;
    form->Save_submenuClick();
    ASSERT_EQ(refused.shown().size(), 1u);
    EXPECT_EQ(refused.shown()[0].kind, Box_Kind::Application);
    EXPECT_EQ(refused.shown()[0].text, "Вы не провели измерения протокола!");
    EXPECT_EQ(refused.shown()[0].icon, Box_Icon::Warning);
}

TEST_F(ResultFileCommands, EnglishSaveUsesEnglishLabels)
{
    measured_protocol();
    // With Language 1 and Protocol_Info empty, the file uses English labels and an empty info
    // field. The name "p12" is written exactly as given, without an extension.
    Language = 1;
    Protocol_Info.clear();
    const auto saved = save_as("p12");
    EXPECT_EQ(saved.at(0).caption, "Save result");
    EXPECT_EQ(read("p12"), sample_file(English_Labels, ""));
}

TEST_F(ResultFileCommands, AnExistingNameIsAskedForAgainAndNeverOverwritten)
{
    measured_protocol();
    write("old.zun", "old");
    Dialog_Script script;
    // The answers are the existing name, OK to the warning, and then a new name. The warning and
    // the second save dialog make three boxes in all.
    script.answer(path("old.zun")).answer(IDOK).answer(path("new.zun"));
    form->Save_submenuClick();
    ASSERT_EQ(script.shown().size(), 3u);
    EXPECT_EQ(script.shown()[1].text, "Файл с таким именем уже существует!");
    EXPECT_EQ(script.shown()[1].icon, Box_Icon::Warning);
    EXPECT_EQ(script.shown()[2].kind, Box_Kind::Save_File);
    EXPECT_EQ(read("old.zun"), "old");
    EXPECT_EQ(read("new.zun"), sample_file(Russian_Labels, "SN0451"));

    // Cancel at the dialog: nothing happens.
    Res_Saved = 0;
    Dialog_Script cancel;
    // An empty path stands for Cancel: one box, and Res_Saved stays 0.
    cancel.answer(QString());
    form->Save_submenuClick();
    EXPECT_EQ(cancel.shown().size(), 1u);
    EXPECT_EQ(Res_Saved, 0);
}

TEST_F(ResultFileCommands, AFileThatCannotBeWrittenIsReportedAndRecordsNothing)
{
    for (const int language : {0, 1}) {
        measured_protocol();
        Language = language;
        Protocol_Dat_Lines[0] = "Ivanov 11";
        // A regular file named "folder" makes the path "folder/p.zun" impossible to create.
        write("folder", "a regular file");

        const auto shown = save_as("folder/p.zun");
        ASSERT_EQ(shown.size(), 2u);
        EXPECT_EQ(shown[1].kind, Box_Kind::Plain);
        EXPECT_EQ(shown[1].text, "Файл не удается создать!");
        expect_nothing_recorded();

        {
            // The save under this limit must fail in the same way. The checks after the block run
            // once the limit's scope has ended.
            File_Size_Limit full_disk(100);
            const auto shown_full = save_as("full.zun");
            ASSERT_EQ(shown_full.size(), 2u);
            EXPECT_EQ(shown_full[1].text, "Файл не удается создать!");
        }
        EXPECT_FALSE(QFile::exists(path("full.zun")));  // no partial file stays
        expect_nothing_recorded();
    }
}

// With no free entry, the save still succeeds, but the entry list and its changed flag stay as
// they were.
TEST_F(ResultFileCommands, AllOperatorEntriesTakenRecordsNothing)
{
    measured_protocol();
    for (size_t i = 0; i < Protocol_Dat_Lines.size(); ++i)
        Protocol_Dat_Lines[i] = QString("Op%1 1").arg(i);
    const auto before = Protocol_Dat_Lines;
    save_as("p.zun");
    EXPECT_EQ(Res_Saved, 1);
    EXPECT_EQ(Protocol_Dat_Lines, before);
    EXPECT_EQ(Protocol_Dat_Changed, 0);
}

TEST_F(ResultFileCommands, AFileWithoutTheDateLabelChangesNothing)
{
    measured_protocol();
    // The file lacks the Date label. The answers are No to the unsaved question and then the path,
    // so the boxes are the question, the open dialog and the error.
    write("other.zun", "Protocol: 5\r\nTest: X 164\r\n");
    for (const int language : {0, 1}) {
        Language = language;
        Grid_Click_Flags.fill(1);
        Dialog_Script script;
        script.answer(IDNO).answer(path("other.zun"));
        form->Open_submenuClick();
        ASSERT_EQ(script.shown().size(), 3u);
        const Shown_Box& box = script.shown()[2];
        EXPECT_EQ(box.icon, Box_Icon::Error);
        EXPECT_EQ(box.text, language == 0 ? "Выбранный файл не является файлом базы данных результатов!"
                                          : "The selected file is not a file database result!");
        // The grid's click flags are reset even though the file is refused. The protocol, the
        // labels and the flags checked after the loop are not.
        EXPECT_EQ(Grid_Click_Flags[0], 0);
    }
    EXPECT_EQ(Prot.Col_Tube[0], sample_protocol().Col_Tube[0]);
    EXPECT_EQ(form->Protocol_label->text(), "12");
    EXPECT_EQ(form->TestEnable->count(), 2);
    EXPECT_EQ(Protocol_Created, 1);
    EXPECT_EQ(From_File, 0);
}

TEST_F(ResultFileCommands, OpenAsksAboutUnsavedResultsInItsOwnWords)
{
    measured_protocol();
    write("r.zun", sample_file(Russian_Labels, ""));

    Dialog_Script cancel;
    // Cancel at the unsaved question ends the command before any file dialog appears.
    cancel.answer(IDCANCEL);
    form->Open_submenuClick();
    ASSERT_EQ(cancel.shown().size(), 1u);
    EXPECT_EQ(cancel.shown()[0].text, "Вы не сохранили проведенные измерения. Сохранить существующий протокол?");
    EXPECT_EQ(cancel.shown()[0].caption, "Внимание");
    EXPECT_EQ(cancel.shown()[0].buttons, QStringList({"Да", "Нет", "Отмена"}));
    EXPECT_EQ(From_File, 0);

    // Yes saves (here the save dialog is cancelled) and opens nothing.
    Dialog_Script yes;
    // Yes leads to the save dialog. Cancelling it ends the command, so no open dialog is shown.
    yes.answer(IDYES).answer(QString());
    form->Open_submenuClick();
    ASSERT_EQ(yes.shown().size(), 2u);
    EXPECT_EQ(yes.shown()[1].kind, Box_Kind::Save_File);
    EXPECT_EQ(From_File, 0);

    Language = 1;
    Dialog_Script no;
    no.answer(IDNO).answer(path("r.zun"));
    form->Open_submenuClick();
    ASSERT_EQ(no.shown().size(), 2u);
    EXPECT_EQ(no.shown()[0].text, "Current protocol is not saved. Save?");
    EXPECT_EQ(no.shown()[1].kind, Box_Kind::Open_File);
    EXPECT_EQ(no.shown()[1].caption, "Open existinging file");
    EXPECT_EQ(no.shown()[1].text, "File result (*.zun)");
    EXPECT_EQ(From_File, 1);
}

TEST_F(ResultFileCommands, TheNamedFileIsTakenOnceFoundOrNot)
{
    write("named.zun", sample_file(English_Labels, ""));
    // A preset Open_FileName is opened without any dialog and is then cleared.
    Open_FileName = path("named.zun");
    {
        Dialog_Script none;
        form->Open_submenuClick();
        EXPECT_TRUE(none.shown().empty());
    }
    EXPECT_EQ(From_File, 1);
    EXPECT_EQ(Open_FileName, "");

    // A missing name shows the dialog once and is forgotten even on Cancel,
    // so the next Open asks about unsaved results again.
    Open_FileName = path("missing.zun");
    Dialog_Script cancel;
    cancel.answer(QString());
    form->Open_submenuClick();
    ASSERT_EQ(cancel.shown().size(), 1u);
    EXPECT_EQ(cancel.shown()[0].kind, Box_Kind::Open_File);
    EXPECT_EQ(Open_FileName, "");

    measured_protocol();
    // The same script is reused, so its record keeps the earlier open dialog at index 0, and the
    // new question lands at index 1.
    cancel.answer(IDCANCEL);
    form->Open_submenuClick();
    EXPECT_EQ(cancel.shown().at(1).text,
              "Вы не сохранили проведенные измерения. Сохранить существующий протокол?");
}

// A file that claims more tubes than any protocol holds is damaged: it is
// refused as one that cannot be read, before its tubes take memory, and the
// protocol shown stays. Within the limit, a file that ends early opens with
// empty tubes that carry only their line ends.
TEST_F(ResultFileCommands, ADamagedTubeCountIsRefusedWithoutTakingMemory)
{
    measured_protocol();
    // Res_Saved is set to 1 so that the two boxes are the open dialog and the error.
    Res_Saved = 1;
    const QByteArray test = "Date:  5 March 2025,  9:05:02\r\nProtocol: 7\r\nOperator: Petrov\r\nTest: HBV 164\r\n"
                            "Lim: 1 2 3 4 5 6 7 8\r\nNote: \r\nNorm: 1 1 1 1\r\nMax: 5 5 5 5\r\nAmount: ";
    write("damaged.zun", test + "1000000\r\n$$$\r\n");
    // The peak is taken before Open, so growth_mb covers only what refusing the file costs.
    const Resident_Peak peak;
    const auto shown = open("damaged.zun");
    EXPECT_LT(peak.growth_mb(), 100);
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[1].kind, Box_Kind::Plain);
    EXPECT_EQ(shown[1].text, "Файл не удается открыть!");
    EXPECT_EQ(Prot.Col_Tube[0], sample_protocol().Col_Tube[0]);
    EXPECT_EQ(form->Protocol_label->text(), "12");
    EXPECT_EQ(From_File, 0);

    // One tube line under a count of Max_Protocol_Tubes: the file opens with Max_Protocol_Tubes
    // line ends per column. Only the first tube line carries the centred "1", and the sample and
    // Cy5 columns stay all empty because that line has no more fields.
    write("short.zun", test + QByteArray::number(Max_Protocol_Tubes) + "\r\n                1\r\n");
    EXPECT_EQ(open("short.zun").size(), 1u);
    ASSERT_EQ(Prot.Test_Amount[0], Max_Protocol_Tubes);
    EXPECT_EQ(Prot.Col_Tube[0], form->Center_In_GRID("1", 0) + QString("\r\n").repeated(Max_Protocol_Tubes));
    EXPECT_EQ(Prot.Col_Sample[0], QString("\r\n").repeated(Max_Protocol_Tubes));
    EXPECT_EQ(Prot.Col_Cy5[0], QString("\r\n").repeated(Max_Protocol_Tubes));
}

TEST_F(ResultFileCommands, ALongLineIsRefusedWithoutTakingMemory)
{
    measured_protocol();
    Res_Saved = 1;
    // The note is 8 << 20 = 8,388,608 bytes on one line, and the whole file is refused, so the
    // shown note stays the sample's.
    write("long.zun", "Date:  5 March 2025,  9:05:02\r\nProtocol: 7\r\nOperator: Petrov\r\nTest: HBV 164\r\n"
                      "Lim: 1 2 3 4 5 6 7 8\r\nNote: " + QByteArray(8 << 20, 'n') + "\r\nNorm: 1 1 1 1\r\n"
                      "Max: 5 5 5 5\r\nAmount: 1\r\n                1\r\n$$$\r\n");
    const Resident_Peak peak;
    const auto shown = open("long.zun");
    EXPECT_LT(peak.growth_mb(), 100);
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[1].text, "Файл не удается открыть!");
    EXPECT_EQ(Prot.Test_Note[0], sample_protocol().Test_Note[0]);
    EXPECT_EQ(form->Protocol_label->text(), "12");
    EXPECT_EQ(From_File, 0);
}

TEST_F(ResultFileCommands, UnreadableFileAndFileWithoutTests)
{
    // A folder with a result file's name cannot be read, so Open shows its dialog and then the
    // error.
    ASSERT_TRUE(QDir(App_Dir).mkdir("dir.zun"));
    const auto shown = open("dir.zun");
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[1].kind, Box_Kind::Plain);
    EXPECT_EQ(shown[1].text, "Файл не удается открыть!");
    EXPECT_EQ(From_File, 0);

    measured_protocol();
    form->TestEnableExit();
    Res_Saved = 1;
    // A file with a header and no tests still opens: the test list empties, the grid returns to
    // Main_Grid_Rows rows, and the operator comes from the file.
    write("empty.zun", "Date: x\r\nProtocol: 3\r\nOperator: Petrov\r\n$$$\r\n");
    EXPECT_EQ(open("empty.zun").size(), 1u);
    EXPECT_EQ(form->TestEnable->count(), 0);
    EXPECT_EQ(form->GRID->Cells(0, 1), "");
    EXPECT_EQ(form->GRID->RowCount(), Main_Grid_Rows);
    EXPECT_EQ(form->Operator_label->text(), "Petrov");
    EXPECT_EQ(From_File, 1);
}
