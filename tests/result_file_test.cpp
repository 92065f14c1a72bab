/*
 * Tests for writing and reading back result files, and for the helpers around them: line picking,
 * the saved protocol numbers and the file dialog requests. Writer tests compare
 * `result_file_bytes` output byte for byte with the hand-written sample in each language, and with
 * fixed line widths. Reader tests build CR LF texts from `header` and `test_block`, encode them to
 * cp1251 and pass them through `read`, which expects a `Result_File`, or through `refusal`, which
 * expects an `Unread_Result_File`. Fixtures of `SeparatorOverride` fix the decimal separator at
 * "." so that value columns read back with a known separator whatever the machine's locale.
 */
#include "app/new_protocol_build.h"
#include "platform/text/date_time_format.h"
#include "platform/text/decimal_separator.h"
#include "result_file_sample.h"
#include "results/get_line.h"
#include "results/result_file.h"
#include "results/result_file_dialogs.h"
#include "results/result_file_protocol.h"
#include "results/saved_protocol_number.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <optional>

namespace {

// Field callback handed to `read_result_file`: it appends each field text unchanged and ignores
// the int argument, so the column texts the tests check are exactly what the reader extracted.
void as_is(QString& column_text, QStringView field, int)
{
    column_text += field;
}

// Same date, protocol number 12 and operator Ivanov that `sample_file` writes, with the tests HBV
// and MULTI taken from `sample_protocol()` by `result_tests_of`.
Result_File sample_record(const QString& info)
{
    return {" 5 марта 2025,  9:05:02", "12", info, "Ivanov", result_tests_of(sample_protocol(), {"HBV", "MULTI"})};
}

// EXPECT_TRUE records a failure without leaving the test, so an empty `Result_File` is returned
// and the caller's own checks then fail instead of dereferencing null.
Result_File read(const QString& text)
{
    const auto read = read_result_file(to_cp1251(text), as_is);
    const auto* file = std::get_if<Result_File>(&read);
    EXPECT_TRUE(file);
    return file ? *file : Result_File{};
}

// Gives nullopt when the text was read as a file, so an EXPECT_EQ against a refusal reason fails
// for a file that opens.
std::optional<Unread_Result_File> refusal(const QString& text)
{
    const auto read = read_result_file(to_cp1251(text), as_is);
    if (const auto* why = std::get_if<Unread_Result_File>(&read))
        return *why;
    return std::nullopt;
}

// Three header lines in English; only the date label can be changed through the argument.
QString header(const QString& date_label = "Date: ")
{
    return date_label + " 5 March 2025,  9:05:02\r\nProtocol: 7\r\nOperator: Petrov\r\n";
}

// One test block with `tubes` as its tube lines.
QString test_block(const QString& test_line, const QString& amount, const QString& tubes = {})
{
    // Lim holds all eight values and Norm and Max four each, so the reader completes nothing here;
    // ReaderRules relies on limits[7] staying 8. Tube lines follow the Amount line directly.
    return test_line + "\r\nLim: 1 2 3 4 5 6 7 8\r\nNote: n\r\nNorm: 1 2 3 4\r\nMax: 5 6 7 8\r\nAmount: " + amount
         + "\r\n" + tubes;
}

class SeparatorOverride : public ::testing::Test {
protected:
    // Without this, value columns would come back with whatever separator the machine running the
    // tests uses.
    void SetUp() override { override_decimal_separator(u'.'); }
    // Clears the override so later tests again see the system separator.
    void TearDown() override { override_decimal_separator(std::nullopt); }
};

} // namespace

// Lines are counted from 0. A last line with no CR LF after it counts as no line ("a\r\nb" gives
// "" for 1), any index out of range, INT_MAX and -1 included, gives "", and trimming removes the
// tab and the control byte as well as blanks.
TEST(GetLine, TakesOneTrimmedLineOfACrLfText)
{
    const struct {
        QString text;
        int n;
        QString line;
    } cases[] = {
        {"a\r\nb\r\n", 1, "b"},
        {"a\r\nb", 1, ""},
        {" x \r\n", 0, "x"},
        {"a\r\nb\r\n", 2, ""},
        {"a\r\nb\r\n", INT_MAX, ""},
        {"a\r\nb\r\n", -1, ""},
        {"\t\x01 y\r\n", 0, "y"},
        {"", 0, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Get_Line(c.text, c.n), c.line) << c.text.toStdString() << " " << c.n;
}

TEST(ResultFileWriter, WritesTheFormatByteForByteInEachLanguage)
{
    // English false takes the Russian labels; the code 0xA4 is written as "HBV 164", and the Fam
    // maximum 1234567 as "1.23457e+06", six significant digits.
    EXPECT_EQ(result_file_bytes(sample_record("SN0451"), false), sample_file(Russian_Labels, "SN0451"));
    // Without an instrument text the protocol line ends with the blank.
    EXPECT_EQ(result_file_bytes(sample_record(""), true), sample_file(English_Labels, ""));
}

// A tube line is 17 + 15 + 11 + 4 × 8 = 75 bytes. The cases show that an empty tube is written as
// "_", blanks inside a tube become "_", characters outside cp1251 become "?" (the emoji, two
// UTF-16 units, gives one), a tube is cut to 17 and a sample to 14 so that a blank still separates
// the two fields.
TEST(ResultFileWriter, TubeLinesAreAlways75Bytes)
{
    const struct {
        QString tube, sample;
        QByteArray line;
    } cases[] = {
        {"", "x", "                _              x"},
        {"a b  c", "", "           a_b__c               "},
        {"1", "日本語テスト😀", "                1        ???????"},
        {"123456789012345678", "ABCDEFGHIJKLMNOP", "12345678901234567 ABCDEFGHIJKLMN"},
    };
    for (const auto& c : cases) {
        Result_Test test;
        test.amount = 1;
        // Column order is tube, sample, result, Fam, Hex, Rox, Cy5; empty Hex, Rox and Cy5 texts
        // still fill their 24 bytes with blanks.
        test.columns = {c.tube + "\r\n", c.sample + "\r\n", "+\r\n", "1\r\n", "", "", ""};
        // Date "d", protocol "1", no instrument text, operator "op", written in English.
        const QByteArray bytes = result_file_bytes({"d", "1", "", "op", {test}}, true);
        const QByteArray expected = c.line + "          +       1                        \r\n$$$\r\n";
        EXPECT_TRUE(bytes.endsWith(expected)) << bytes.toStdString();
        // Checks the width itself: the CR of the tube line sits at offset 75.
        EXPECT_EQ(expected.indexOf('\r'), 75);
    }
}

// A text longer than any that can be typed (from damaged settings, say) is
// cut to fit its line, the test's code kept whole: what the program writes
// always opens again.
TEST(ResultFileWriter, EveryLineFitsTheReadersBound)
{
    // Every header and test text is as long as the bound, so each line with a label must be cut to
    // fit.
    const QString longest = QString("x").repeated(Max_Result_Line_Bytes);
    Result_Test test;
    test.name = longest;
    test.code = 161;
    test.note = longest;
    const Result_File file{longest, longest, longest, longest, {test}};
    // Both variants and both languages must keep the bound and open again.
    for (const Result_Variant variant : {Result_Variant::Current, Result_Variant::Older})
        for (const bool english : {false, true}) {
            const QByteArray bytes = result_file_bytes(file, english, variant);
            qsizetype longest_line = 0;
            for (const QByteArray& line : bytes.split('\n'))
                longest_line = std::max(longest_line, line.size() - 1);  // without its CR
            // Equal, not just at most: the cut lines fill the bound exactly.
            EXPECT_EQ(longest_line, Max_Result_Line_Bytes);
            const Result_File again = read(from_cp1251(bytes));
            ASSERT_EQ(again.tests.size(), 1u);
            // Only the Current variant carries the code across; the file written as Older reads
            // back with Default_Test_Code.
            EXPECT_EQ(again.tests[0].code, variant == Result_Variant::Current ? 161 : Default_Test_Code);
            // A prefix check: cutting shortens the name and the note without changing what
            // remains.
            EXPECT_TRUE(longest.startsWith(again.tests[0].name));
            EXPECT_TRUE(longest.startsWith(again.tests[0].note));
        }
}

TEST_F(SeparatorOverride, ReadingBackRecoversEveryField)
{
    for (const bool english : {false, true}) {
        const Result_File file = read(from_cp1251(result_file_bytes(sample_record("SN0451"), english)));
        EXPECT_EQ(file.date, " 5 марта 2025,  9:05:02");
        EXPECT_EQ(file.protocol_number, "12");
        EXPECT_EQ(file.protocol_info, "SN0451");
        EXPECT_EQ(file.operator_name, "Ivanov");

        // Reading back trims the centring blanks, keeps "A_1" as written, and cuts the sample to
        // 14 and "1234.5678" to "1234.56", the seven bytes left after the blank of an 8-byte
        // field.
        Protocol expected = sample_protocol();
        expected.Col_Tube[0] = "1\r\nA_1\r\n3\r\n";
        expected.Col_Sample[0] = "Иванов\r\n\r\nK-\r\n";
        expected.Col_Result[0] = "+\r\nfailure\r\nфон\r\n";
        expected.Col_Fam[0] = "3.50\r\n1.00\r\n0.20\r\n";
        expected.Col_Hex[0] = "2.00\r\nabc\r\n0.10\r\n";
        expected.Col_Tube[1] = "12345678901234567\r\n";
        expected.Col_Sample[1] = "ABCDEFGHIJKLMN\r\n";
        expected.Col_Fam[1] = "1234.56\r\n";
        expected.Test_Background[0] = 1;
        // The reader fills the zero limits from the first three: the 4th repeats the 3rd, then
        // come the 1st, 2nd, 1st and 2nd; MULTI's full, nonzero line is kept as it is.
        expected.Test_Lim[0] = {1.5f, 3, 1.25f, 1.25f, 1.5f, 3, 1.5f, 3};  // its last five were 0
        const Protocol got = protocol_of(file);
        EXPECT_EQ(got.Protocol_Tests, "HBV\r\nMULTI\r\n");
        for (size_t t = 0; t < 2; ++t) {
            EXPECT_EQ(got.Col_Tube[t], expected.Col_Tube[t]) << t;
            EXPECT_EQ(got.Col_Sample[t], expected.Col_Sample[t]) << t;
            EXPECT_EQ(got.Col_Result[t], expected.Col_Result[t]) << t;
            EXPECT_EQ(got.Col_Fam[t], expected.Col_Fam[t]) << t;
            EXPECT_EQ(got.Col_Hex[t], expected.Col_Hex[t]) << t;
            EXPECT_EQ(got.Col_Rox[t], expected.Col_Rox[t]) << t;
            EXPECT_EQ(got.Col_Cy5[t], expected.Col_Cy5[t]) << t;
            EXPECT_EQ(got.Test_Note[t], expected.Test_Note[t]) << t;
            EXPECT_EQ(got.Test_Amount[t], expected.Test_Amount[t]) << t;
            EXPECT_EQ(got.Test_Background[t], expected.Test_Background[t]) << t;
            EXPECT_EQ(got.Test_Lim[t], expected.Test_Lim[t]) << t;
            EXPECT_EQ(got.Test_Code[t], expected.Test_Code[t]) << t;
            EXPECT_FLOAT_EQ(got.Test_Norm_Fam[t], expected.Test_Norm_Fam[t]) << t;
            EXPECT_EQ(got.Test_Norm_Hex[t], expected.Test_Norm_Hex[t]) << t;
            EXPECT_EQ(got.Test_Norm_Rox[t], expected.Test_Norm_Rox[t]) << t;
            EXPECT_EQ(got.Test_Norm_Cy5[t], expected.Test_Norm_Cy5[t]) << t;
            // "1.23457e+06" reads back as 1234570, not the 1234567 first stored; MULTI's maximum
            // stays 0.
            EXPECT_FLOAT_EQ(got.Test_Max_Fam[t], 1234570 * (t == 0)) << t;  // six digits were written
            EXPECT_EQ(got.Test_Max_Hex[t], expected.Test_Max_Hex[t]) << t;
            EXPECT_EQ(got.Test_Max_Rox[t], expected.Test_Max_Rox[t]) << t;
            EXPECT_EQ(got.Test_Max_Cy5[t], expected.Test_Max_Cy5[t]) << t;
        }
    }
}

TEST_F(SeparatorOverride, TheOlderVariantReadsWithItsCompletions)
{
    // An older file: no instrument text, no code on the test line, three limits, two Norm and two
    // Max values, and tube lines that stop after Hex and use commas in their values.
    const Result_File file = read(header() + "Test: HBV\r\nLim: 1.5 3 1.25\r\nNote: old\r\nNorm: 0.5 0.75\r\n"
                                             "Max: 10 20\r\nAmount: 2\r\n"
                                             "                1       Ivanov_P          +    3,50    2,00\r\n"
                                             "                2                       фон    0,20    0,10\r\n$$$\r\n");
    EXPECT_EQ(file.protocol_number, "7");
    EXPECT_EQ(file.protocol_info, "");
    ASSERT_EQ(file.tests.size(), 1u);
    const Result_Test& t = file.tests[0];
    EXPECT_EQ(t.name, "HBV");
    // A test line without a code is given 164.
    EXPECT_EQ(t.code, 164);
    EXPECT_EQ(t.limits, (std::array<float, 8>{1.5f, 3, 1.25f, 1.25f, 1.5f, 3, 1.5f, 3}));
    EXPECT_EQ(t.note, "old");
    EXPECT_EQ(t.norm, (std::array<float, 4>{0.5f, 0.75f, 0, 0}));
    EXPECT_EQ(t.max, (std::array<float, 4>{10, 20, 0, 0}));
    EXPECT_EQ(t.amount, 2);
    // The one "фон" result is counted as a background tube.
    EXPECT_EQ(t.background, 1);
    // The second tube's blank sample gives an empty line, so each column keeps one line per tube.
    EXPECT_EQ(t.columns[1], "Ivanov_P\r\n\r\n");
    // Commas in the file are turned into the fixture's "."; Rox (column 5) gets one empty line for
    // each of the two tubes.
    EXPECT_EQ(t.columns[3], "3.50\r\n0.20\r\n");  // this system's separator
    EXPECT_EQ(t.columns[4], "2.00\r\n0.10\r\n");
    EXPECT_EQ(t.columns[5], "\r\n\r\n");
}

TEST_F(SeparatorOverride, ReaderRules)
{
    // Code 0 or none gives 164; a result of a test whose word is neither 164
    // nor 161 is dropped, background words are counted in any test.
    const QString tubes = "                1              _     abc\r\n"
                          "                2             s2 background\r\n";
    // The four blocks give code 0, no code, 144 and 161, each with the same two tube lines.
    const Result_File file = read(header() + test_block("Test: A 0", "2", tubes) + test_block("Test: B", "2", tubes)
                                  + test_block("Test: C 144", "2", tubes) + test_block("Test: D 161", "2", tubes));
    ASSERT_EQ(file.tests.size(), 4u);
    const int32_t codes[] = {164, 164, 144, 161};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(file.tests[i].code, codes[i]);
        EXPECT_EQ(file.tests[i].background, 1);
        EXPECT_EQ(file.tests[i].columns[1], "\r\ns2\r\n");  // "_" is an empty sample
        // In test C (code 144) the first tube's "abc" is dropped while "background" is kept and
        // counted.
        EXPECT_EQ(file.tests[i].columns[2], QString(i == 2 ? "" : "abc") + "\r\nbackground\r\n") << i;
        EXPECT_EQ(file.tests[i].limits[7], 8);  // a full line is not completed
    }

    // A negative tube count is none; tube lines missing at the file's end
    // are empty tubes.
    const Result_File counts = read(header() + test_block("Test: N", "-5") + test_block("Test: M", "600"));
    // The test after "-5" starts at once, since the negative count takes no tube lines.
    EXPECT_EQ(counts.tests[0].amount, 0);
    EXPECT_EQ(counts.tests[1].amount, 600);
    // No tube line follows M's count of 600, so all 600 tubes are empty lines.
    EXPECT_EQ(counts.tests[1].columns[0], QString("\r\n").repeated(600));

    // No more than 30 tests.
    const Result_File many = read(header() + test_block("Test: T", "0").repeated(31));
    EXPECT_EQ(many.tests.size(), 30u);
}

// A test keeps every tube its count gives, however many more than the grid
// shows, background tubes at its end included, and the test after it is
// read in full.
TEST_F(SeparatorOverride, EveryTubeTheCountGivesIsKept)
{
    // 600 tubes, more than the grid shows, with tubes 599 and 600 as "фон" background tubes at the
    // end.
    QString tubes;
    for (int j = 1; j <= 600; ++j)
        tubes += QString::number(j).rightJustified(17) + QString("s%1").arg(j).rightJustified(15)
               + QString(j > 598 ? "фон" : "+").rightJustified(11) + "    1.00    2.00\r\n";
    const QString second = "                1             s2          -    3.00    4.00    5.00    6.00\r\n";
    const Result_File file =
        read(header() + test_block("Test: BIG 164", "600", tubes) + test_block("Test: NEXT 164", "1", second) + "$$$\r\n");
    ASSERT_EQ(file.tests.size(), 2u);
    const Result_Test& big = file.tests[0];
    EXPECT_EQ(big.amount, 600);
    EXPECT_EQ(big.background, 2);
    for (const QString& column : big.columns)
        EXPECT_EQ(column.count("\r\n"), 600);
    // Index 599 is the 600th tube, the last line of the column.
    EXPECT_EQ(Get_Line(big.columns[0], 599), "600");
    EXPECT_EQ(Get_Line(big.columns[1], 500), "s501");
    EXPECT_EQ(Get_Line(big.columns[2], 598), "фон");
    // Column 4 is Hex, the second value of each tube line.
    EXPECT_EQ(Get_Line(big.columns[4], 599), "2.00");
    const Result_Test& next = file.tests[1];
    EXPECT_EQ(next.name, "NEXT");
    EXPECT_EQ(next.amount, 1);
    EXPECT_EQ(next.limits[7], 8);
    const QString values[] = {"1", "s2", "-", "3.00", "4.00", "5.00", "6.00"};
    for (size_t c = 0; c < Result_Columns; ++c)
        EXPECT_EQ(next.columns[c], values[c] + "\r\n") << c;
}

// No real protocol holds more than Max_Protocol_Tubes tubes: a file whose
// tests claim more together, tube lines missing at its end included, is
// damaged. Within the limit, tube lines missing at the end are empty tubes.
TEST_F(SeparatorOverride, TubesBeyondAnyProtocolMakeTheFileDamaged)
{
    const QString most = QString::number(Max_Protocol_Tubes);
    const QString less = QString::number(Max_Protocol_Tubes - 1);
    const struct {
        QStringList counts;  // each test but the last has its tube lines, the last one
        bool damaged;
    } cases[] = {
        {{most}, false},
        {{"-5", most}, false},  // a negative count holds no tube
        {{less, "1"}, false},
        {{QString::number(Max_Protocol_Tubes + 1)}, true},
        {{less, "2"}, true},
        {{"2000000000"}, true},
    };
    const QString tube = "                1\r\n";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.counts.join(' ').toStdString());
        QString text = header();
        for (qsizetype t = 0; t < c.counts.size(); ++t) {
            // Each test but the last gets as many tube lines as its count (none for a negative
            // one); the last gets a single line, so the rest of its tubes are missing at the
            // file's end and still count toward the total.
            const int lines = t + 1 == c.counts.size() ? 1 : std::max(0, c.counts[t].toInt());
            text += test_block("Test: T", c.counts[t], tube.repeated(lines));
        }
        if (c.damaged) {
            // The total is checked on the counts alone: "2000000000" and Max_Protocol_Tubes + 1
            // are refused as damaged, as is Max_Protocol_Tubes - 1 followed by 2.
            EXPECT_EQ(refusal(text), Unread_Result_File::Damaged);
            continue;
        }
        const Result_File file = read(text);
        ASSERT_EQ(file.tests.size(), size_t(c.counts.size()));
        const Result_Test& last = file.tests.back();
        ASSERT_EQ(last.amount, c.counts.back().toInt());
        // The one tube line gives "1" in the tube column, and each missing tube adds an empty
        // line.
        EXPECT_EQ(last.columns[0], "1\r\n" + QString("\r\n").repeated(last.amount - 1));
        EXPECT_EQ(last.columns[6], QString("\r\n").repeated(last.amount));
    }
}

// No line the program writes comes near Max_Result_Line_Bytes: a file with a
// longer line, in its header, its tests or its tubes, is damaged. A line at
// the bound is read whole.
TEST_F(SeparatorOverride, LinesBeyondTheBoundMakeTheFileDamaged)
{
    const QString tube = "                1\r\n";
    const QStringList lines = (header() + test_block("Test: T", "1", tube) + "$$$\r\n").split("\r\n");
    const struct {
        int line;
        QString start;  // the rest of the line is "x"
        QString (*field)(const Result_File&);
        qsizetype kept;  // the "x"s the field keeps
    } cases[] = {
        {0, "Date: ", [](const Result_File& f) { return f.date; }, Max_Result_Line_Bytes - 6},
        {2, "Operator: ", [](const Result_File& f) { return f.operator_name; }, Max_Result_Line_Bytes - 10},
        {3, "Test: ", [](const Result_File& f) { return f.tests.at(0).name; }, Max_Result_Line_Bytes - 6},
        {5, "Note: ", [](const Result_File& f) { return f.tests.at(0).note; }, Max_Result_Line_Bytes - 6},
        {9, "                1", [](const Result_File& f) { return Get_Line(f.tests.at(0).columns[1], 0); }, 15},
    };
    for (const auto& c : cases)
        for (const qsizetype size : {Max_Result_Line_Bytes, Max_Result_Line_Bytes + 1}) {
            SCOPED_TRACE(c.start.toStdString() + " " + std::to_string(size));
            QStringList text = lines;
            // Every character is ASCII, so the line is `size` bytes once encoded to cp1251.
            text[c.line] = c.start + QString("x").repeated(size - c.start.size());
            if (size > Max_Result_Line_Bytes) {
                EXPECT_EQ(refusal(text.join("\r\n")), Unread_Result_File::Damaged);
                continue;
            }
            const Result_File file = read(text.join("\r\n"));
            ASSERT_EQ(file.tests.size(), 1u);
            // At the bound a header or test field keeps the line less its label, e.g.
            // Max_Result_Line_Bytes - 6 after "Date: "; the tube line's sample keeps 15 "x"s, its
            // field's full width after the 17-byte tube field.
            EXPECT_EQ(c.field(file), QString("x").repeated(c.kept));
        }
}

TEST_F(SeparatorOverride, FieldsThatCannotBeReadStayEmpty)
{
    const QString long_note = QString("n").repeated(200);
    // Russian labels and a file that stops after Norm, with no "$$$", no Max and no Amount line.
    const Result_File file = read("Дата: x\r\nПротокол: 123456789012345 SERIAL-NUMBER-LONG\r\nОператор: "
                                  + QString("o").repeated(100) + "\r\nТест:\r\nПределы:\r\nПримечание: " + long_note
                                  + "\r\nНормировка: 1 2\r\n");
    EXPECT_EQ(file.date, "x");
    // The first word of the protocol line is the number and the rest is the instrument text,
    // whatever their lengths.
    EXPECT_EQ(file.protocol_number, "123456789012345");
    EXPECT_EQ(file.protocol_info, "SERIAL-NUMBER-LONG");
    EXPECT_EQ(file.operator_name, QString("o").repeated(100));
    ASSERT_EQ(file.tests.size(), 1u);
    const Result_Test& t = file.tests[0];
    EXPECT_EQ(t.name, "");
    EXPECT_EQ(t.code, 164);
    // An empty Lim line gives eight zeros: nothing is completed from it.
    EXPECT_EQ(t.limits, (std::array<float, 8>{}));
    EXPECT_EQ(t.note, long_note);
    EXPECT_EQ(t.norm, (std::array<float, 4>{1, 2, 0, 0}));
    EXPECT_EQ(t.max, (std::array<float, 4>{}));
    EXPECT_EQ(t.amount, 0);

    const Result_File empty = read(header());
    EXPECT_TRUE(empty.tests.empty());
    // A text that opens with the protocol line instead of the date is not a result file, and
    // neither is an empty one.
    EXPECT_EQ(refusal("Протокол: 1\r\nDate: x\r\n"), Unread_Result_File::Not_A_Result_File);
    EXPECT_EQ(refusal({}), Unread_Result_File::Not_A_Result_File);
}

TEST(ResultFileReader, ValueTextsFollowTheSystemSeparator)
{
    const QString tubes = "                1              s          +    1.25    2.50     3.5     4.5\r\n";
    // Set by hand, not by the fixture; the reset below still runs when a check fails, since every
    // check before it is an EXPECT.
    override_decimal_separator(u',');
    const Result_File comma = read(header() + test_block("Test: A", "1", tubes));
    EXPECT_EQ(comma.tests[0].columns[3], "1,25\r\n");
    EXPECT_EQ(comma.tests[0].columns[6], "4,5\r\n");
    EXPECT_EQ(comma.tests[0].limits[0], 1);  // the file's own numbers always use "."
    override_decimal_separator(std::nullopt);
}

// Names match case by case; the search stops at the first empty entry, and a full table with no
// match is left unchanged.
TEST(SavedProtocolNumber, ReplacesTheOperatorsEntryOrFillsTheFirstEmptyOne)
{
    Protocol_Dat_Entries entries;
    entries[0] = "Petrov 4";
    entries[1] = "ivanov 3";
    entries[3] = "Ivanov 9";  // after the first empty entry: never looked at
    // "ivanov 3" differs in case and "Ivanov 9" comes after the empty entry 2, so entry 2 takes
    // the number.
    EXPECT_TRUE(record_protocol_number(entries, "Ivanov", "12"));
    EXPECT_EQ(entries[2], "Ivanov 12");
    EXPECT_TRUE(record_protocol_number(entries, "Petrov", "5"));
    EXPECT_EQ(entries[0], "Petrov 5");
    EXPECT_EQ(entries[1], "ivanov 3");

    Protocol_Dat_Entries full;
    for (size_t i = 0; i < full.size(); ++i)
        full[i] = QString("Op%1 1").arg(i);
    const Protocol_Dat_Entries before = full;
    EXPECT_FALSE(record_protocol_number(full, "Ivanov", "12"));
    EXPECT_EQ(full, before);
    // In a full table an operator already there is still updated in place.
    EXPECT_TRUE(record_protocol_number(full, "Op99", "2"));
    EXPECT_EQ(full[99], "Op99 2");
}

TEST(ResultFileDialogs, ProposeTheProtocolInTheOperatorsFolder)
{
    const QString program = "/opt/zuna/";
    // The folder at the operator's index is used; a relative one is joined to the program folder.
    // A name differing in case, no folder at that index or an empty folder gives the home folder.
    EXPECT_EQ(operator_result_folder({"Ivanov", "Petrov"}, {"/r/iv", "/r/pe"}, "Petrov", program), "/r/pe");
    EXPECT_EQ(operator_result_folder({"Ivanov"}, {"results"}, "Ivanov", program), "/opt/zuna/results");
    EXPECT_EQ(operator_result_folder({"Ivanov"}, {"/r/iv"}, "ivanov", program), QDir::homePath());
    EXPECT_EQ(operator_result_folder({"Ivanov", "Petrov"}, {"/r/iv"}, "Petrov", program), QDir::homePath());
    EXPECT_EQ(operator_result_folder({"Ivanov"}, {""}, "Ivanov", program), QDir::homePath());

    const QDateTime when(QDate(2025, 3, 5), QTime(9, 5));
    // The blanks around the number are trimmed before it goes into the file name.
    const File_Dialog_Request ru = save_result_request(false, " 12 ", "/r/iv", when);
    EXPECT_EQ(ru.title, "Сохранение результатов");
    EXPECT_EQ(ru.filter, "Файл результатов (*.zun)");
    EXPECT_EQ(ru.default_suffix, "zun");
    EXPECT_EQ(ru.directory, "/r/iv");
    // The date follows the number in the "  dmmmyyyy" form, two blanks then day, month and year,
    // e.g. "  13дек2026" below.
    EXPECT_EQ(ru.file_name, "Протокол №12" + format_date_time(u"  dmmmyyyy", when));
    const File_Dialog_Request en = save_result_request(true, "12", "/r/iv/", when);
    EXPECT_EQ(en.title, "Save result");
    EXPECT_EQ(en.filter, "File result (*.zun)");
    EXPECT_TRUE(en.file_name.startsWith("Protocol №12  5"));

    // The day's proposal has no extension of its own, so that the dialog
    // gives it ".zun", whatever the desktop's month names.
    const File_Dialog_Request december =
        save_result_request(false, "0", "/r/iv", QDateTime(QDate(2026, 12, 13), QTime(9, 5)), QLocale("ru_RU"));
    EXPECT_EQ(december.file_name, "Протокол №0  13дек2026");
    for (const char* desktop : {"ru_RU", "fr_FR", "fa_IR", "C"})
        for (int month = 1; month <= 12; ++month) {
            const QDateTime day(QDate(2026, month, 13), QTime(9, 5));
            const QString name = save_result_request(false, "7", "/r/iv", day, QLocale(desktop)).file_name;
            // QFileInfo takes anything after a last dot as the suffix, so a month name holding a
            // dot in any of these locales would keep the dialog from adding ".zun".
            EXPECT_EQ(QFileInfo(name).suffix(), "") << desktop << ' ' << month;
        }

    EXPECT_EQ(open_result_request(false).title, "Открыть существующий файл");
    EXPECT_EQ(open_result_request(true).title, "Open existinging file");
    EXPECT_EQ(open_result_request(true).filter, "File result (*.zun)");
}
