/*
 * Tests the main window's export commands: writing the older text result file, handing a binary
 * result file to an external spreadsheet maker, opening a protocol template, and carrying a large
 * opened test through hand-off and printing. Each test fills the form and the globals through
 * measured() as though a protocol had just been measured. It then calls a menu handler under a
 * Dialog_Script, which answers the dialogs in order and records every box shown. Expected files
 * are built by hand and compared byte for byte, or parsed back with handoff_tube_entries.
 * Working_Directory and Search_Path change process-wide state for one scope and restore it in
 * their destructors.
 */
#include "file_size_limit.h"
#include "main_form_fixture.h"
#include "platform/widgets/message_boxes.h"
#include "platform/widgets/status_bar.h"
#include "platform/widgets/string_grid.h"
#include "result_file_sample.h"
#include "platform/text/string_list.h"
#include "results/print_command.h"
#include "results/result_file.h"

#include <QDir>
#include <QtEndian>

#include <chrono>
#include <thread>

namespace {

// measured() puts this text in status bar panel 0. The older file's date line and panel 3 after a
// save repeat it exactly, leading spaces included.
const QString Date_Text = " 5 марта 2025,  9:05:02";

template <size_t N>
QByteArray raw(const char (&bytes)[N])
{
    // N counts the literal's terminating null, so N - 1 keeps every written byte, including inner
    // zeros; for example, raw("a\0b") has size 3.
    return QByteArray(bytes, N - 1);
}

// The sample protocol with an empty tube and a sample holding blanks in the
// last tube of HBV.
Protocol older_sample_protocol()
{
    Protocol p = sample_protocol();
    // The column ends in an empty line, so the third tube has no tube name and its row starts with
    // 17 blanks in the expected file.
    p.Col_Tube[0] = "   1\r\n  A 1\r\n\r\n";
    // Spaces inside a field come out as underscores in the expected file ("K 2 b" becomes
    // "K_2_b"). The empty middle sample leaves its 15-wide field blank.
    p.Col_Sample[0] = "  Иванов\r\n\r\n  K 2 b\r\n";
    return p;
}

// The older variant of older_sample_protocol(), written by hand.
QByteArray older_sample_file(const Sample_Labels& l)
{
    // The text is assembled as a QString and encoded once at the end; labels come from the
    // language's Sample_Labels, and the "$$$" line closes the file.
    const QString text = QString::fromUtf8(l.date) + " 5 марта 2025,  9:05:02\r\n"
        + l.protocol + "12\r\n"
        + l.op + "Ivanov\r\n"
        + l.test + "HBV\r\n"
        + l.lim + "1.5 3 1.25\r\n"
        + l.note + "контроль партии\r\n"
        + l.norm + "0.853 1250\r\n"
        + l.max + "1.23457e+06 2\r\n"
        + l.amount + "3\r\n"
        //  tube (17)        sample (15)      result (11)  Fam     Hex
        + "                1         Иванов          +    3.50    2.00\r\n"
        + "              A_1                   failure    1.00     abc\r\n"
        + "                           K_2_b        фон    0.20    0.10\r\n"
        + l.test + "MULTI\r\n"
        + l.lim + "1e-05 2 0.5\r\n"
        + l.note + "\r\n"
        + l.norm + "0 0\r\n"
        + l.max + "0 0\r\n"
        + l.amount + "1\r\n"
        + "12345678901234567 ABCDEFGHIJKLMN            1234.56    -0.5\r\n"
        + "$$$\r\n";
    return to_cp1251(text);
}

// HBV with two tubes and a test Z without tubes.
Protocol handoff_protocol()
{
    Protocol p;
    // Only index 0 is filled, so test Z keeps default fields, which handoff_file expects as zeros
    // and no tubes.
    p.Protocol_Tests = "HBV\r\nZ\r\n";
    p.Col_Tube[0] = "   1\r\n  2\r\n";
    p.Col_Sample[0] = "  А б\r\n\r\n";
    p.Col_Result[0] = "  +\r\n фон\r\n";
    p.Col_Fam[0] = " 3.50\r\n 0.20\r\n";
    p.Col_Hex[0] = " 2.00\r\n 0.10\r\n";
    // There are eight limits per test, matching the eight floats each test carries in
    // handoff_file.
    p.Test_Lim[0] = {1.5f, 3, 0.25f, 0, 0, 0, 0, -1};
    p.Test_Note[0] = "n1";
    p.Test_Norm_Fam[0] = 2;
    p.Test_Norm_Hex[0] = 0.5f;
    p.Test_Max_Fam[0] = 10;
    p.Test_Amount[0] = 2;
    p.Test_Background[0] = 1;
    p.Test_Code[0] = 0xA4;
    p.Test_Code[1] = 0xA4;
    return p;
}

// "result.bin" of handoff_protocol(), protocol 7 of Иванов, titled "clock".
QByteArray handoff_file()
{
    // Each text is a little-endian int32 length that counts a trailing zero, then the bytes and
    // that zero; for example, "\x06\0\0\0" "clock" "\0" is six for five letters. For Z, an empty
    // note has length 1. The 36 zero bytes after it are four normalisation floats, four maximum
    // floats and a zero tube count (16 + 16 + 4).
    return raw("\x06\0\0\0" "clock" "\0"
               "\x02\0\0\0" "7" "\0"
               "\x07\0\0\0" "\xC8\xE2\xE0\xED\xEE\xE2" "\0"    // Иванов
               "\x02\0\0\0"                                     // two tests
               "\x09\0\0\0" "HBV\r\nZ\r\n" "\0"
               // HBV: limits 1.5 3 0.25 0 0 0 0 -1
               "\0\0\xC0\x3F" "\0\0\x40\x40" "\0\0\x80\x3E" "\0\0\0\0"
               "\0\0\0\0" "\0\0\0\0" "\0\0\0\0" "\0\0\x80\xBF"
               "\x03\0\0\0" "n1" "\0"
               "\0\0\0\x40" "\0\0\0\x3F" "\0\0\0\0" "\0\0\0\0"  // normalisation 2 0.5 0 0
               "\0\0\x20\x41" "\0\0\0\0" "\0\0\0\0" "\0\0\0\0"  // maximum 10 0 0 0
               "\x02\0\0\0"
               "\x02\0\0\0" "1" "\0" "\x04\0\0\0" "\xC0 \xE1" "\0" "\x02\0\0\0" "+" "\0"
               "\x05\0\0\0" "3.50" "\0" "\x05\0\0\0" "2.00" "\0" "\x01\0\0\0" "\0" "\x01\0\0\0" "\0"
               "\x02\0\0\0" "2" "\0" "\x01\0\0\0" "\0" "\x04\0\0\0" "\xF4\xEE\xED" "\0"  // фон
               "\x05\0\0\0" "0.20" "\0" "\x05\0\0\0" "0.10" "\0" "\x01\0\0\0" "\0" "\x01\0\0\0" "\0")
         // Z: eight zero limits, an empty note, zero values, no tubes
         + QByteArray(32, '\0') + raw("\x01\0\0\0" "\0") + QByteArray(36, '\0');
}

// A file of a test of 600 tubes, "t1" .. "t600" with samples "s1" .. "s600",
// the last two background tubes, and a test of one tube after it.
QByteArray six_hundred_tube_file()
{
    // The header uses the English labels, so opening this file checks that the reader takes that
    // language too.
    QString text = "Date:  5 March 2025,  9:05:02\r\nProtocol: 7 SN1\r\nOperator: Petrov\r\n"
                   "Test: BIG 164\r\nLim: 1 2 3 4 5 6 7 8\r\nNote: n\r\nNorm: 1 2 3 4\r\nMax: 5 6 7 8\r\n"
                   "Amount: 600\r\n";
    // Tubes 599 and 600 (j > 598) read фон, the two background tubes.
    for (int j = 1; j <= 600; ++j)
        text += QString("t%1").arg(j).rightJustified(17) + QString("s%1").arg(j).rightJustified(15)
              + QString(j > 598 ? "фон" : "+").rightJustified(11) + "    1.00    2.00\r\n";
    // NEXT's only tube reuses sample name s1, which is why the printed list ends with a second
    // "s1".
    text += "Test: NEXT 164\r\nLim: 1 2 3 4 5 6 7 8\r\nNote: \r\nNorm: 1 2 3 4\r\nMax: 5 6 7 8\r\nAmount: 1\r\n"
            "               u1             s1          -    3.00    4.00\r\n$$$\r\n";
    return to_cp1251(text);
}

// The seven column entries of every tube of each test of a hand-off file,
// read by its layout; empty at the first item that runs past the end.
std::vector<std::vector<QByteArray>> handoff_tube_entries(const QByteArray& bytes)
{
    // at walks the bytes; past_end latches on the first overrun, and from then on every read
    // result is discarded.
    qsizetype at = 0;
    bool past_end = false;
    const auto integer = [&] {
        // With fewer than four bytes left, the read yields 0 and marks the overrun instead of
        // reading past the buffer.
        if (at + 4 > bytes.size()) {
            past_end = true;
            return 0;
        }
        at += 4;
        return qFromLittleEndian<int32_t>(bytes.constData() + at - 4);
    };
    const auto text = [&] {
        const int32_t n = integer();
        // A stored length counts the trailing zero, so anything below 1 cannot be a text. mid(at -
        // n, n - 1) drops that zero: a length of 2 over "1\0" yields "1".
        if (n < 1 || at + n > bytes.size()) {
            past_end = true;
            return QByteArray();
        }
        at += n;
        return bytes.mid(at - n, n - 1);
    };
    std::vector<std::vector<QByteArray>> tests;
    // The title, protocol and operator texts come first; only their lengths are needed to step
    // past them.
    text(), text(), text();  // title, protocol, operator
    const int32_t count = integer();
    text();  // test names
    for (int32_t t = 0; t < count && !past_end; ++t) {
        // Skips the eight limit floats without a bounds check; an overrun shows up in the next
        // read or in the final size check.
        at += 8 * 4;
        text();  // note
        // Skips four normalisation and four maximum floats, 32 bytes in all.
        at += 8 * 4;
        std::vector<QByteArray>& entries = tests.emplace_back();
        const int32_t tubes = integer();
        // Entries are kept flat, so tube j's columns start at index j * Result_Columns.
        for (int32_t j = 0; j < tubes * Result_Columns && !past_end; ++j)
            entries.push_back(text());
    }
    // Leftover bytes count as a failure too, so a layout that drifts by even one field gives an
    // empty result.
    if (past_end || at != bytes.size())
        return {};
    return tests;
}

QSize fake_size(const QString& text, const Report_Font& font)
{
    // Each character is font.size wide and a line two font sizes high, so layout_report paginates
    // the same way on any machine.
    return {int(text.size()) * font.size, 2 * font.size};
}

// Sets the working directory for the life of the object.
class Working_Directory {
public:
    // The working directory belongs to the whole process, so it must be restored before the next
    // test; the destructor does that.
    explicit Working_Directory(const QString& folder) : saved_(QDir::currentPath()) { QDir::setCurrent(folder); }
    ~Working_Directory() { QDir::setCurrent(saved_); }

private:
    QString saved_;
};

// Sets PATH for the life of the object.
class Search_Path {
public:
    // Pointed at the empty folder, PATH offers no Create_Excel to find.
    explicit Search_Path(const QByteArray& path) : saved_(qgetenv("PATH")) { qputenv("PATH", path); }
    ~Search_Path() { qputenv("PATH", saved_); }

private:
    QByteArray saved_;
};

bool wait_for_file(const QString& path)
{
    // The maker runs as its own process and the hand-off does not wait for it, so this polls every
    // 20 ms. It gives up after ten seconds, letting the calling ASSERT fail instead of hanging.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!QFile::exists(path)) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

} // namespace

class ExportCommands : public Main_Form_Test {
protected:
    void SetUp() override
    {
        Main_Form_Test::SetUp();
        // "work" is made current in the hand-off tests, and "empty" serves as a PATH with no
        // programs.
        ASSERT_TRUE(QDir(App_Dir).mkdir("work"));
        ASSERT_TRUE(QDir(App_Dir).mkdir("empty"));
    }

    // `protocol`, measured and accepted, as the main window shows it.
    void measured(const Protocol& protocol)
    {
        // This sets the shared protocol and the flags that the export commands check before
        // acting.
        Prot = protocol;
        form->TestEnable->clear();
        form->TestEnable->addItems(list_from_text(protocol.Protocol_Tests));
        form->TestEnable->setVisible(true);
        form->TestEnable->setCurrentIndex(0);
        form->TestEnableExit();
        form->Protocol_label->setText("12");
        form->Operator_label->setText("Ivanov");
        form->StatusBar->Set_Panel_Text(0, Date_Text);
        Protocol_Info = "SN0451";
        // Created and complete both at 1 pass the gates tested in OlderFormatRefusals. Res_Saved
        // and Protocol_Dat_Changed start at 0, so a test sees whether the command set them.
        Protocol_Created = Meas_Complete = 1;
        Res_Saved = 0;
        Protocol_Dat_Changed = 0;
        Protocol_Dat_Lines = {};
    }

    std::vector<Shown_Box> export_older(const QString& name)
    {
        Dialog_Script script;
        // The script answers the save dialog with the full path under App_Dir; that dialog is
        // itself among the returned boxes.
        script.answer(path(name));
        form->SaveAs_Zuna3_1Click();
        return script.shown();
    }

    std::vector<Shown_Box> hand_off()
    {
        Dialog_Script script;
        form->SaveAs_submenuClick();
        return script.shown();
    }

    // A stand-in for the spreadsheet maker in the program's folder: it
    // copies what it finds in its working directory, naming the copy only
    // once it is complete.
    void install_spreadsheet_maker()
    {
        // The copy is renamed only once cp succeeds, so when started.bin exists its bytes are
        // complete. Its source is result.bin in the maker's working directory, which proves the
        // maker was started there.
        write("Create_Excel", "#!/bin/sh\ncp result.bin copy.bin && mv copy.bin started.bin\n");
        // Adds owner execute so the script can be run; the other permission bits stay as they
        // were.
        QFile::setPermissions(path("Create_Excel"), QFile::permissions(path("Create_Excel")) | QFile::ExeOwner);
    }
};

TEST_F(ExportCommands, OlderFormatFileInEachLanguage)
{
    const struct {
        int language;
        const Sample_Labels& labels;
        QString dialog_title;
    } cases[] = {{0, Russian_Labels, "Сохранение результатов"}, {1, English_Labels, "Save result"}};
    for (const auto& c : cases) {
        measured(older_sample_protocol());
        Language = c.language;
        const QString name = QString("old%1.zun").arg(c.language);
        const auto shown = export_older(name);
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].kind, Box_Kind::Save_File);
        EXPECT_EQ(shown[0].caption, c.dialog_title);

        EXPECT_EQ(read(name), older_sample_file(c.labels)) << c.language;
        // No write bit is set for anyone: the saved result is read-only.
        EXPECT_FALSE(QFile::permissions(path(name)) & (QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther));
        // Panel 3 shows the file name, two underscores and panel 0's date.
        EXPECT_EQ(form->StatusBar->Panel_Text(3), name + "__" + Date_Text);
        EXPECT_EQ(Protocol_Dat_Lines[0], "Ivanov 12");
        EXPECT_EQ(Protocol_Dat_Changed, 1);
        EXPECT_EQ(Protocol_Created, 1);
        EXPECT_EQ(Meas_Complete, 1);
    }

    // Read back, the five fields stand where the reader looks for them.
    const auto read_back = read_result_file(read("old0.zun"), [](QString& column_text, QStringView field, int) { column_text += field; });
    const auto* file = std::get_if<Result_File>(&read_back);
    ASSERT_TRUE(file);
    ASSERT_EQ(file->tests.size(), 2u);
    const Result_Test& hbv = file->tests[0];
    EXPECT_EQ(hbv.code, 0xA4);
    // The file carries three limits; the eight read back are those three followed by repeats of
    // them, as this expectation fixes.
    EXPECT_EQ(hbv.limits, (std::array<float, 8>{1.5f, 3, 1.25f, 1.25f, 1.5f, 3, 1.5f, 3}));
    EXPECT_EQ(hbv.columns[0], "1\r\nA_1\r\n\r\n");
    EXPECT_EQ(hbv.columns[1], "Иванов\r\n\r\nK_2_b\r\n");
    EXPECT_EQ(hbv.columns[4], "2.00\r\nabc\r\n0.10\r\n");
    // Columns beyond those the older row holds come back as one empty line per tube.
    EXPECT_EQ(hbv.columns[5], "\r\n\r\n\r\n");
    EXPECT_EQ(hbv.background, 1);
}

// The older file knows one channel word only: with any other the results
// read back differently, so the full results still count as unsaved.
TEST_F(ExportCommands, OlderFormatCountsAsSavingOnlyWhenNoChannelWordIsLost)
{
    const struct {
        int32_t second_code;
        uint8_t saved;
    } cases[] = {{0xA4, 1}, {0xA1, 0}, {0x90, 0}};
    for (const auto& c : cases) {
        Protocol p = sample_protocol();
        p.Test_Code[1] = c.second_code;
        measured(p);
        export_older(QString("code%1.zun").arg(c.second_code));
        EXPECT_EQ(Res_Saved, c.saved) << c.second_code;
        EXPECT_EQ(Protocol_Dat_Changed, 1) << c.second_code;
    }
}

TEST_F(ExportCommands, OlderFormatRefusals)
{
    // A protocol not made here, or not measured (an opened file is neither).
    const struct {
        uint8_t created, complete;
        int language;
        Box_Kind kind;
        QString text;
    } gates[] = {
        {0, 1, 0, Box_Kind::Application, "Вы не провели измерения протокола!"},
        {1, 0, 0, Box_Kind::Application, "Вы не провели измерения протокола!"},
        {0, 0, 1, Box_Kind::Dialog, "Current protocol measurements are not completed!"},
    };
    for (const auto& g : gates) {
        measured(sample_protocol());
        Protocol_Created = g.created;
        Meas_Complete = g.complete;
        Language = g.language;
        Dialog_Script script;
        form->SaveAs_Zuna3_1Click();
        ASSERT_EQ(script.shown().size(), 1u);
        EXPECT_EQ(script.shown()[0].kind, g.kind);
        EXPECT_EQ(script.shown()[0].text, g.text);
        EXPECT_EQ(script.shown()[0].icon, Box_Icon::Warning);
        EXPECT_EQ(Res_Saved, 0);
        EXPECT_EQ(Protocol_Dat_Changed, 0);
    }
    Language = 0;

    // An existing name is asked for again and never overwritten; a file that
    // cannot be created is reported and records nothing.
    measured(sample_protocol());
    write("old.zun", "old");
    // A regular file named "folder" makes the later path "folder/p.zun" impossible to create.
    write("folder", "a regular file");
    Dialog_Script script;
    // Answers are used in order: the taken name, OK on the "already exists" warning, then the path
    // under a file.
    script.answer(path("old.zun")).answer(IDOK).answer(path("folder/p.zun"));
    form->SaveAs_Zuna3_1Click();
    // The four boxes are the save dialog, the "exists" warning, the save dialog again and the
    // "cannot create" message.
    ASSERT_EQ(script.shown().size(), 4u);
    EXPECT_EQ(script.shown()[1].text, "Файл с таким именем уже существует!");
    EXPECT_EQ(script.shown()[2].kind, Box_Kind::Save_File);
    EXPECT_EQ(script.shown()[3].kind, Box_Kind::Plain);
    EXPECT_EQ(script.shown()[3].text, "Файл не удается создать!");
    EXPECT_EQ(read("old.zun"), "old");
    EXPECT_EQ(Res_Saved, 0);
    EXPECT_EQ(Protocol_Dat_Changed, 0);
    EXPECT_EQ(form->StatusBar->Panel_Text(3), "");
}

TEST_F(ExportCommands, HandOffFileIsWrittenInTheWorkingFolderAndTheMakerStartedThere)
{
    install_spreadsheet_maker();
    Working_Directory work(path("work"));
    measured(handoff_protocol());
    form->Protocol_label->setText("7");
    form->Operator_label->setText("Иванов");
    // With panel 3 empty, panel 0's text becomes the file's title, as handoff_file begins with
    // "clock".
    form->StatusBar->Set_Panel_Text(0, "clock");

    // A successful hand-off shows no box at all.
    EXPECT_TRUE(hand_off().empty());
    ASSERT_TRUE(wait_for_file(path("work/started.bin")));
    EXPECT_EQ(read("work/started.bin"), handoff_file());
    EXPECT_EQ(Res_Saved, 0);  // handing over is not saving
    EXPECT_EQ(From_File, 0);

    // After a save or an open the status bar's file name is the title; the
    // file is replaced.
    QFile::remove(path("work/started.bin"));
    // "p.zun__ x" has nine characters, four more than "clock", hence the size checked below.
    form->StatusBar->Set_Panel_Text(3, "p.zun__ x");
    EXPECT_TRUE(hand_off().empty());
    ASSERT_TRUE(wait_for_file(path("work/started.bin")));
    // started.bin only shows that the maker ran again; the title is checked in result.bin as the
    // hand-off wrote it.
    const QByteArray again = read("work/result.bin");
    EXPECT_TRUE(again.startsWith(raw("\x0A\0\0\0" "p.zun__ x" "\0" "\x02\0\0\0" "7")));
    EXPECT_EQ(again.size(), handoff_file().size() + 4);
}

TEST_F(ExportCommands, HandOffWithoutValuesDoesNothing)
{
    Protocol p = handoff_protocol();
    // With HBV's Fam column empty and Z without tubes, there is no value to hand off.
    p.Col_Fam[0] = "\r\n\r\n";
    measured(p);
    Working_Directory work(path("work"));
    EXPECT_TRUE(hand_off().empty());
    EXPECT_FALSE(QFile::exists(path("work/result.bin")));
}

TEST_F(ExportCommands, AMakerThatCannotBeStartedIsReportedInTheLanguage)
{
    Working_Directory work(path("work"));
    Search_Path nothing_on_path(path("empty").toLocal8Bit());
    // A program in the working folder is not one to run.
    write("work/Create_Excel", "#!/bin/sh\ntouch ran\n");
    QFile::setPermissions(path("work/Create_Excel"), QFile::ReadOwner | QFile::ExeOwner);
    const struct {
        int language;
        Box_Kind kind;
        QString text;
    } cases[] = {
        {0, Box_Kind::Application,
         "Не удается запустить программу Create_Excel.\nФайл result.bin записан в папку:\n" + path("work")},
        {1, Box_Kind::Dialog,
         "The program Create_Excel cannot be started.\nThe file result.bin was written to the folder:\n"
             + path("work")},
    };
    for (const auto& c : cases) {
        measured(handoff_protocol());
        Language = c.language;
        const auto shown = hand_off();
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].kind, c.kind);
        EXPECT_EQ(shown[0].text, c.text);
        EXPECT_EQ(shown[0].icon, Box_Icon::Warning);
        // result.bin is written before the maker is looked for, and it stays when the maker cannot
        // be found.
        EXPECT_FALSE(read("work/result.bin").isEmpty());
    }
}

TEST_F(ExportCommands, AHandOffFileThatCannotBeWrittenIsReportedAndNothingStarted)
{
    // A folder at result.bin's name makes the write fail before any maker is sought.
    ASSERT_TRUE(QDir(path("work")).mkdir("result.bin"));
    Working_Directory work(path("work"));
    Search_Path nothing_on_path(path("empty").toLocal8Bit());
    for (const int language : {0, 1}) {
        measured(handoff_protocol());
        Language = language;
        // Were the maker looked for, its warning would be a second box.
        const auto shown = hand_off();
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].kind, Box_Kind::Plain);
        EXPECT_EQ(shown[0].text, "Error result output");
    }
}

TEST_F(ExportCommands, AHandOffRefusedPartWayKeepsTheOldFile)
{
    Working_Directory work(path("work"));
    Search_Path nothing_on_path(path("empty").toLocal8Bit());
    write("work/result.bin", "old hand-off");
    measured(handoff_protocol());
    std::vector<Shown_Box> shown;
    {
        // The limit lasts only inside the braces, so the checks below read files without it.
        File_Size_Limit full_disk(16);
        shown = hand_off();
    }
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].kind, Box_Kind::Plain);
    EXPECT_EQ(shown[0].text, "Error result output");
    EXPECT_EQ(read("work/result.bin"), "old hand-off");
    // The listing includes hidden files, so no temporary left beside result.bin would go unseen.
    EXPECT_EQ(QDir(path("work")).entryList(QDir::Files | QDir::Hidden), QStringList({"result.bin"}));
}

TEST_F(ExportCommands, TemplateIsOnlyReadAndChangesNothing)
{
    measured(sample_protocol());
    write("t.tmp", "any text\r\n");
    ASSERT_TRUE(QDir(App_Dir).mkdir("dir.tmp"));
    // This is a copy taken before any template command, so a change by any outcome shows at the
    // end.
    const auto before = Prot.Col_Sample;
    // Cancel, a template that reads, one that does not exist, one that is a folder.
    for (const QString& chosen : {QString(), path("t.tmp"), path("missing.tmp"), path("dir.tmp")}) {
        for (const int language : {0, 1}) {
            Language = language;
            Dialog_Script script;
            script.answer(chosen);
            form->NewTemplate_submenuClick();
            ASSERT_EQ(script.shown().size(), 1u) << chosen.toStdString();
            EXPECT_EQ(script.shown()[0].kind, Box_Kind::Open_File);
            // The caption and filter stay Russian under both languages.
            EXPECT_EQ(script.shown()[0].caption, "Открыть шаблон протокола");
            EXPECT_EQ(script.shown()[0].text, "Шаблон протокола (*.tmp)");
        }
    }
    EXPECT_EQ(Prot.Col_Sample, before);
    EXPECT_EQ(form->TestEnable->count(), 2);
    EXPECT_EQ(form->Protocol_label->text(), "12");
    EXPECT_EQ(form->StatusBar->Panel_Text(3), "");
    EXPECT_EQ(Protocol_Created, 1);
    EXPECT_EQ(Meas_Complete, 1);
    EXPECT_EQ(Res_Saved, 0);
    EXPECT_EQ(From_File, 0);
}

// A test of more tubes than the grid shows is opened whole: the hand-off
// and the printed report carry every tube.
TEST_F(ExportCommands, AnOpenedTestOfSixHundredTubesIsHandedOffAndPrintedWhole)
{
    write("big.zun", six_hundred_tube_file());
    {
        Dialog_Script script;
        script.answer(path("big.zun"));
        form->Open_submenuClick();
        // All of the script's answers were used, so the open dialog was shown exactly as expected.
        EXPECT_EQ(script.unanswered(), 0);
    }
    ASSERT_EQ(From_File, 1);
    EXPECT_EQ(Prot.Test_Amount[0], 600);
    EXPECT_EQ(Prot.Test_Background[0], 2);
    EXPECT_EQ(Prot.Test_Amount[1], 1);
    // Grid row 500 holds the 500th tube, past the rows the grid shows at once.
    EXPECT_EQ(form->GRID->Cells(0, 500).trimmed(), "t500");

    install_spreadsheet_maker();
    Working_Directory work(path("work"));
    EXPECT_TRUE(hand_off().empty());
    ASSERT_TRUE(wait_for_file(path("work/started.bin")));
    const auto handed = handoff_tube_entries(read("work/started.bin"));
    ASSERT_EQ(handed.size(), 2u);
    // 600 tubes of Result_Columns entries each, for the first test alone.
    ASSERT_EQ(handed[0].size(), 600u * Result_Columns);
    for (int j = 0; j < 600; ++j) {
        const auto tube = handed[0].begin() + j * Result_Columns;
        ASSERT_EQ(tube[0], QString("t%1").arg(j + 1).toLatin1());
        ASSERT_EQ(tube[1], QString("s%1").arg(j + 1).toLatin1());
        ASSERT_EQ(tube[2], to_cp1251(QString(j >= 598 ? "фон" : "+"))) << j;
    }
    // NEXT's single tube follows the 600 of BIG.
    EXPECT_EQ(handed[1].size(), size_t(Result_Columns));

    QStringList printed;
    // A 2000 by 3000 page is laid out with fake_size; only texts starting with 's' are kept, so
    // the list holds the sample names in printed order.
    for (const Report_Page& page : layout_report(report_input_of(*form, QDateTime::currentDateTime()), {2000, 3000},
                                                 fake_size))
        for (const Report_Item& item : page.items)
            if (const auto* text = std::get_if<Report_Text>(&item); text && text->text.startsWith(u's'))
                printed << text->text;
    QStringList samples;
    for (int j = 1; j <= 600; ++j)
        samples << QString("s%1").arg(j);
    samples << "s1";  // NEXT's tube
    EXPECT_EQ(printed, samples);
}
