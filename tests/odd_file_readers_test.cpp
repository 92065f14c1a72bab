// Every file the program reads, standing as a FIFO, a device, a folder or an
// oversized file: the reader treats it as a file it cannot read, shows the
// message it shows for that, overwrites nothing and never waits.
#include "app/settings_state.h"
#include "app/set_ini.h"
#include "main_form_fixture.h"
#include "odd_files.h"
#include "platform/widgets/message_boxes.h"
#include "run/measure_form.h"

#include <QFileInfo>

#include <functional>

namespace {

struct Reader {
    const char* name;
    QString file;                                   // made odd in the program's folder
    std::function<void(TMain_Form&, const QString&)> read;  // given the odd file's path
    std::vector<Shown_Box> expected;                // boxes shown, dialogs included
};

const Shown_Box Plain_Box{Box_Kind::Plain, "Zuna", {}, {"OK"}, Box_Icon::None};

Shown_Box plain(const QString& text)
{
    Shown_Box box = Plain_Box;
    box.text = text;
    return box;
}

} // namespace

class OddFileReaders : public Main_Form_Test {
protected:
    // A new main window whose program folder is a new subfolder.
    void fresh_program_folder(int number)
    {
        TearDown();
        SetUp();
        const QString folder = QString::number(number);
        ASSERT_TRUE(QDir(dir.path()).mkdir(folder));
        App_Dir = dir.path() + '/' + folder + '/';
        Set_Ini_Path = App_Dir + "Set.ini";
        Protocol_Dat_Path = App_Dir + "Protocol.dat";
    }

    // The settings and protocol numbers of a good start, unless the reader
    // under test reads one of them.
    void prepare(const QString& odd_file)
    {
        if (odd_file != "Set.ini")
            write("Set.ini", set_ini_bytes(current_settings(*form)));
        if (odd_file != "Protocol.dat")
            write("Protocol.dat", "Ivanov 41\r\n");
    }
};

TEST_F(OddFileReaders, EachReaderRefusesEachKindWithItsUsualMessage)
{
    const auto show = [](TMain_Form& form, const QString&) { form.show(); };
    const Reader readers[] = {
        {"settings", "Set.ini", show, {plain(" Error input")}},
        {"protocol numbers", "Protocol.dat", show, {}},
        {"result file", "odd.zun",
         [](TMain_Form& form, const QString& path) {
             Open_FileName = path;  // as the command line names it
             form.Open_submenuClick();
         },
         {plain("Файл не удается открыть!")}},
        {"template", "odd.tmp",
         [](TMain_Form& form, const QString&) { form.NewTemplate_submenuClick(); },
         {{Box_Kind::Open_File, "Открыть шаблон протокола", "Шаблон протокола (*.tmp)", {}, Box_Icon::None}}},
        {"simulated readings", "Data_imitation.txt",
         [](TMain_Form& form, const QString&) {
             TMeasure_Form simulated(&form);
             simulated.SpeedButton1Click();
         },
         {{Box_Kind::Application, "Zuna", {}, {"OK"}, Box_Icon::Error}}},
    };
    int case_number = 0;
    for (const Reader& reader : readers) {
        for (const Odd_Kind kind : Odd_Kinds) {
            SCOPED_TRACE(std::string(reader.name) + ", " + odd_kind_name(kind));
            fresh_program_folder(++case_number);
            prepare(reader.file);
            const QString odd = path(reader.file);
            make_odd_file(kind, odd);
            const QFileInfo before(odd);

            Dialog_Script script;
            script.answer(odd);  // for a reader that asks for its file
            reader.read(*form, odd);
            ASSERT_EQ(script.shown().size(), reader.expected.size());
            for (size_t b = 0; b < reader.expected.size(); ++b) {
                const Shown_Box& shown = script.shown()[b];
                const Shown_Box& expected = reader.expected[b];
                EXPECT_EQ(shown.kind, expected.kind);
                EXPECT_EQ(shown.caption, expected.caption);
                if (!expected.text.isEmpty()) {
                    EXPECT_EQ(shown.text, expected.text);
                }
                EXPECT_EQ(shown.icon, expected.icon);
            }
            if (reader.file == "Data_imitation.txt") {
                EXPECT_EQ(script.shown()[0].text, "Cannot open file \"" + odd + "\".");
            }

            Settings_Saved = current_settings(*form);  // leave without the question
            form->close();
            const QFileInfo after(odd);
            EXPECT_EQ(after.isSymLink(), before.isSymLink());
            EXPECT_EQ(after.isDir(), before.isDir());
            EXPECT_EQ(after.isFile(), before.isFile());
            EXPECT_EQ(after.size(), before.size());
        }
    }
}
