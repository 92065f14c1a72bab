// The settings a first run starts with: app/starter/Set.ini, which
// scripts/run.sh puts beside the program when it has none. The file is
// written by the program's own settings writer from the description below;
// after changing the description, rewrite the file with
//   ZUNA_WRITE_STARTER_SETTINGS=1 build-test/tests/zuna_tests --gtest_filter='StarterSettings.*'
// Until then the test fails, so the file never drifts from the format.
#include "app/channel_word.h"
#include "app/font_description.h"
#include "app/grid_judgement.h"
#include "app/set_ini.h"
#include "app/test_catalogue.h"
#include "detection_fixture.h"
#include "platform/text/string_list.h"
#include "results/get_line.h"
#include "tests/sim/bench_scenario.h"

#include <QFile>

#include <cmath>
#include <set>

namespace {

struct Starter_Test {
    QString name;
    std::array<Channel_Role, 4> roles;  // Fam, Hex, Rox, Cy5
};

// Limits are in units of the background tubes' mean: a specific reaction
// above 2 is positive, below 1.4 negative, between them doubtful; an
// internal control below 1.5 fails the tube.
const Default_Limits Starter_Limits{"1.40", "2.00", "1.50"};

Global_Data starter_settings()
{
    using enum Channel_Role;
    // Short names: a background tube is labelled with its test, "11/фон(Демо2)".
    const Starter_Test tests[] = {
        {"Демо2", {Specific, Internal_Control, Not_Used, Not_Used}},
        {"Демо3", {Specific, Internal_Control, Specific, Not_Used}},
        {"Демо4", {Specific, Internal_Control, Specific, Specific}},
    };
    QStringList names, limits, words;
    for (const Starter_Test& t : tests) {
        names << t.name;
        limits << new_test_limits(Starter_Limits);
        int word = 0;
        for (int k = 0; k < 4; ++k)
            word = with_channel_role(word, k, t.roles[size_t(k)]);
        words << channel_word_hex(word);
    }

    Global_Data s;
    s.Test = list_text(names);
    s.Lim = list_text(limits);
    s.Channel_Types = list_text(words);
    s.Lim_Def = list_text(with_default_limits({}, Starter_Limits));
    s.Operator = list_text({"Оператор"});
    s.Dir = list_text({"results"});  // in the program's folder
    s.Num_Background = 1;            // every tube numbered, background tubes last
    s.Num_Separate = 0;
    s.Id_By_Number = 1;              // the instrument is told tube numbers
    s.Coef_fam = s.Coef_hex = 1;     // readings taken as they come
    s.Offset_Fam = s.Offset_Hex = 0;
    s.Fon_fam = s.Fon_hex = 100;     // a tube reading no more is empty
    s.Err_fon = 20;                  // background tubes may differ by a fifth
    // 0x00BBGGRR: pale fills under black text, and two strong channel colours.
    s.Result_Colors = {
        0x9696FF,  // positive: pale red
        0x96E696,  // negative: pale green
        0x6EF0FF,  // doubtful: yellow
        0xFFA0C8,  // no result: lilac
        0xFFC896,  // background tube: pale blue
        0xDC5A28,  // specific reaction: blue
        0x3CA01E,  // internal control: green
    };
    s.Font_Result = list_text(font_description_lines({.size = 10}));
    s.Font_Application = list_text(font_description_lines({}));
    s.Language = 0;
    return s;
}

QString starter_path()
{
    return ZUNA_STARTER_SET_INI;
}

double relative_luminance(TColor color)
{
    const QColor c = to_qcolor(color);
    const auto linear = [](int channel) {
        const double v = channel / 255.0;
        return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(c.red()) + 0.7152 * linear(c.green()) + 0.0722 * linear(c.blue());
}

double contrast(TColor a, TColor b)
{
    const double la = relative_luminance(a), lb = relative_luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

} // namespace

TEST(StarterSettings, FileIsWhatTheSettingsWriterMakesOfTheDescription)
{
    const QByteArray bytes = set_ini_bytes(starter_settings());
    QFile file(starter_path());
    if (qEnvironmentVariableIsSet("ZUNA_WRITE_STARTER_SETTINGS")) {
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(file.write(bytes), bytes.size());
        file.close();
    }
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << starter_path().toStdString();
    EXPECT_TRUE(file.readAll() == bytes) << "rewrite it as the comment at the top of this file says";
}

TEST(StarterSettings, ResultColoursAreDistinctAndLegibleUnderTheResultFont)
{
    const Global_Data s = starter_settings();
    const TColor text = read_font_description(list_from_text(s.Font_Result)).color;
    for (int i = Color_Positive; i <= Color_Background_Tube; ++i) {
        EXPECT_GE(contrast(s.Result_Colors[size_t(i)], text), 7.0) << i;
        for (int j = i + 1; j <= Color_Background_Tube; ++j) {
            const int apart = std::abs(to_qcolor(s.Result_Colors[size_t(i)]).hue()
                                       - to_qcolor(s.Result_Colors[size_t(j)]).hue());
            EXPECT_GE(std::min(apart, 360 - apart), 30) << i << ' ' << j;  // hues apart on the colour wheel
        }
    }
    EXPECT_NE(s.Result_Colors[Color_Specific], s.Result_Colors[Color_Internal_Control]);
    EXPECT_TRUE(badly_ordered_tests(list_from_text(s.Test), list_from_text(s.Lim),
                                    list_from_text(s.Channel_Types)).isEmpty());
}

// A first run: the starter settings read from the file, the simulated
// instrument as it starts without options, one row of each kind of test.
TEST_F(Detection, StarterSettingsJudgeTheBenchRunWithEveryWord)
{
    QFile file(starter_path());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const auto starter = read_set_ini(file.readAll(), Global_Data{});
    ASSERT_TRUE(starter);
    apply_settings(*starter, *form);
    start_instrument(sim::bench_scenario());
    make_protocol({{"Демо2", 1, 12, 2}, {"Демо4", 13, 24, 2}});

    // No box may appear: the test main fails a background warning.
    ASSERT_TRUE(open_dialog());
    ASSERT_TRUE(until_closed(90s));
    ASSERT_EQ(Meas_Complete, 1);

    const QStringList fam = {"+", "-", "?", "+", "-", "?", "+", "-", "-", "+", "фон", "фон"};
    const QStringList rox = {"-", "?", "+", "+", "-", "-", "?", "+", "-", "-", "фон", "фон"};
    const QStringList cy5 = {"?", "+", "-", "-", "-", "+", "?", "+", "?", "-", "фон", "фон"};
    const QStringList control = {"+", "+", "+", "+", "+", "+", "+", "+", "+", "+", "фон", "фон"};
    const std::array<QStringList, 4> expected = {fam, control, rox, cy5};
    std::set<int> colours;
    for (int test = 0; test < 2; ++test) {
        const std::array<QString, 4> columns = {Prot.Col_Fam[test], Prot.Col_Hex[test], Prot.Col_Rox[test],
                                                Prot.Col_Cy5[test]};
        for (int row = 1; row <= 12; ++row) {
            std::array<QString, 4> texts;
            for (int k = 0; k < 4; ++k)
                texts[size_t(k)] = Get_Line(columns[size_t(k)], row - 1);
            for (int k = 0; k < 4; ++k) {
                const bool used = test == 1 || k < 2;
                if (!used)
                    continue;
                const Shown_Channel_Cell cell = shown_channel_cell(Prot, test, row, k, texts, true, 0);
                EXPECT_EQ(cell.text, expected[size_t(k)][row - 1]) << test << ' ' << row << ' ' << k;
                if (cell.color)
                    colours.insert(*cell.color);
            }
        }
    }
    // The two-channel test's result column holds the same words as its Fam
    // channel; the four-channel test is judged channel by channel.
    for (int row = 0; row < 12; ++row)
        EXPECT_EQ(Get_Line(Prot.Col_Result[0], row), fam[row]) << row;
    EXPECT_EQ(colours, (std::set<int>{Color_Positive, Color_Negative, Color_Questionable, Color_Background_Tube}));
}
