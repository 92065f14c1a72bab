/*
 * Tests the pure functions behind a new protocol: proposing the next protocol number from the
 * operator's entries, correcting the tube numbers when a number cell is left, background tube
 * numbers, row checks and the whole build from a request. The `request` helper makes a two-test
 * catalogue with limits, codes and a centring function that pads each column by a different
 * amount. `trimmed_lines` turns a built column back into trimmed lines, so assertions check
 * content while a few checks look at the padding itself. Cases sit in tables and use EXPECT, so
 * one wrong entry does not hide the others.
 */
#include "app/new_protocol_build.h"
#include "platform/text/decimal_separator.h"
#include "platform/text/string_list.h"

#include <gtest/gtest.h>

#include <array>

namespace {

// Built columns are CRLF-separated text padded by `centre`, which puts column + 3 blanks before
// each line; splitting and trimming leaves only the content.
QStringList trimmed_lines(const QString& column)
{
    QStringList lines = list_from_text(column);
    for (QString& line : lines)
        line = line.trimmed();
    return lines;
}

// A catalogue of two tests; T2 uses Fam as internal control.
New_Protocol_Request request(std::vector<Protocol_Row> rows, bool numbered, bool english)
{
    New_Protocol_Request r;
    r.rows = std::move(rows);
    // Becomes the part after the slash in sample tube labels, as in "1/15".
    r.number = "15";
    r.numbered_background = numbered;
    r.english = english;
    r.tests = {"T1", "T2"};
    // Eight limits per test in catalogue order: the first eight belong to T1, the next eight to
    // T2.
    r.limits = {"0.1", "1", "0.2", "2", "0", "0", "0", "0",
                "0.3", "3", "0.4", "4", "0", "0", "0", "0"};
    // One code text per test in the same order, so T1 gets 0xA4 and T2 gets 0xA1.
    r.words = {"a4", "a1"};
    // Centring blanks differ by column, so that every reader must trim.
    r.centre = [](const QString& text, int column) { return QString(column + 3, u' ') + text; };
    return r;
}

} // namespace

// Each entry is a name and a number. The proposal is one more than the number of the first entry
// whose name matches exactly. A 64-bit result lets 2147483647 become 2147483648. INT64_MAX comes
// back as itself instead of wrapping, and -1 gives 0.
TEST(NewProtocolBuild, ProposedNumberFollowsTheOperatorsEntry)
{
    const struct {
        std::vector<QString> entries;
        const char* name;
        std::optional<int64_t> proposed;
    } cases[] = {
        {{"Petr 7", "Ivan 41", ""}, "Ivan", 42},
        {{"Ivan x"}, "Ivan", {}},
        {{"Ivan x", "Ivan 5"}, "Ivan", 6},  // an entry without a number is passed over
        {{"Ivan"}, "Ivan", {}},
        {{"", "Ivan 3"}, "Ivan", {}},       // the first empty entry ends the list
        {{"ivan 3"}, "Ivan", {}},           // names compare with case
        {{"  Ivan   41"}, "Ivan", 42},
        {{"Ivan 41"}, "Ivan Petrov", {}},   // a name with a blank never matches
        {{"Ivan 2147483647"}, "Ivan", 2147483648LL},
        {{"Ivan 99999999999"}, "Ivan", 100000000000LL},
        {{"Ivan 9223372036854775807"}, "Ivan", INT64_MAX},
        {{"Ivan -1"}, "Ivan", 0},
    };
    // Every case has at least one entry, so front() always names the failing case.
    for (const auto& c : cases)
        EXPECT_EQ(proposed_protocol_number(c.entries, QString::fromUtf8(c.name)), c.proposed) << c.entries.front().toStdString();
}

// Columns: 1 is "from", 2 is "to", 5 is the background count, and 3 is a column that changes
// nothing. Traced limits: numbered (10, 11, 2) raises "to" to 12, so tube 10 stays a sample before
// the two background tubes. Unnumbered (1, 1000, 2) stops at 498 because 498 + 2 = 500. A count of
// 10 beside 495 tubes drops to 5, and 15 drops to the maximum of ten. A count of 0 takes back the
// previous "3". An empty optional means the cell takes back its text.
TEST(NewProtocolBuild, LeavingANumberCellAppliesTheRowLimits)
{
    using R = Row_Numbers;
    const struct {
        int column;
        const char *from, *to, *count, *before;
        bool numbered;
        std::optional<Row_Numbers> result;
    } cases[] = {
        // Numbered background: at least one sample tube, at most 500 tubes.
        {2, "10", "11", "2", "", true, R{10, 12, 2}},
        {1, "1", "3", "2", "", true, R{1, 3, 2}},
        {2, "1", "1000", "2", "", true, R{1, 500, 2}},
        {5, "1", "3", "5", "2", true, R{1, 3, 2}},
        // Unnumbered background: the tubes of the range and the background tubes.
        {2, "1", "1000", "2", "", false, R{1, 498, 2}},
        {2, "5", "3", "2", "", false, R{5, 5, 2}},
        {5, "1", "400", "10", "2", false, R{1, 400, 10}},
        {5, "1", "495", "10", "2", false, R{1, 495, 5}},
        {5, "1", "5", "15", "2", false, R{1, 5, 10}},
        // Not a number, a number below 1: the cell takes back its text.
        {1, "abc", "5", "2", "1", false, {}},
        {1, "0", "5", "2", "1", false, {}},
        {2, "1", "-3", "2", "5", false, {}},
        {5, "1", "5", "0", "3", false, R{1, 5, 3}},
        {5, "1", "5", "0", "x", false, {}},
        {1, "1", "5", "two", "1", false, {}},
        // Near the largest tube number nothing wraps.
        {1, "2147483647", "2147483647", "2", "1", true, {}},
        {1, "2147483600", "2147483647", "2", "1", false, R{2147483600, 2147483647, 2}},
        {2, "1", "2147483648", "2", "5", false, {}},
        // Other columns leave the numbers as they stand.
        {3, "4", "9", "2", "", false, R{4, 9, 2}},
    };
    for (const auto& c : cases) {
        const auto result = leave_number_cell(c.column, c.from, c.to, c.count, c.before, c.numbered);
        // ASSERT ends the whole test on a presence mismatch, so the dereferences below never touch
        // an empty optional.
        ASSERT_EQ(result.has_value(), c.result.has_value()) << c.column << " " << c.from << " " << c.to;
        if (result) {
            EXPECT_EQ(result->from, c.result->from) << c.from;
            EXPECT_EQ(result->to, c.result->to) << c.to;
            EXPECT_EQ(result->count, c.result->count) << c.count;
        }
    }
}

// Arguments are the last tube, the background count and whether background is numbered. Numbered
// background takes the last numbers of the range, so (5, 2) gives 4 and 5. Unnumbered background
// has no numbers and shows "...".
TEST(NewProtocolBuild, BackgroundNumbers)
{
    EXPECT_EQ(background_numbers_text(5, 2, true), "4,5");
    EXPECT_EQ(background_numbers_text(3, 2, true), "2,3");
    EXPECT_EQ(background_numbers_text(5, 2, false), "...");
}

// Row fields are from, to, test, background count and note. Each status says whether the row is
// usable ("Ok"), has a tube number problem ("Num") or names no catalogue test ("Test").
TEST(NewProtocolBuild, RowStatuses)
{
    const QStringList tests{"T1", "T2"};
    const std::vector<Protocol_Row> rows{
        {" 1", " 5", " T1", " 2", ""},
        {" 6", " 8", " t2", " 2", ""},  // any case
        {" 8", " 9", " T1", " 2", ""},  // starts where the row above ends
        {" 1", " 1", " T3", " 2", ""},  // unknown test
        {" 1", " x", " T1", " 2", ""},  // not a number
        {" 1", " 1", "", " 2", ""},
        {" 3", " 3", " T1", " 11", ""},  // more than ten background tubes
    };
    // Row 3 reuses tube 8 of row 2. It is "Num" when the third argument is false and accepted when
    // it is true.
    EXPECT_EQ(row_statuses(rows, tests, false, false), QStringList({"Ok", "Ok", "Num", "Test", "Num", "Test", "Num"}));
    EXPECT_EQ(row_statuses(rows, tests, true, false), QStringList({"Ok", "Ok", "Ok", "Test", "Num", "Test", "Num"}));
    // Numbered background tubes need a sample tube before them.
    EXPECT_EQ(row_statuses({{"1", "2", "T1", "2", ""}}, tests, false, true), QStringList({"Num"}));
    EXPECT_EQ(row_statuses({{"1", "3", "T1", "2", ""}}, tests, false, true), QStringList({"Ok"}));
}

TEST(NewProtocolBuild, UnnumberedBackgroundTubesFollowTheRange)
{
    // Unnumbered background appends one "bg(T1)" line per background tube after the five sample
    // tubes, so the amount is 5 + 2 = 7.
    auto protocol = build_new_protocol(request({{" 1", " 5", " T1", " 2", "first"}}, false, true));
    ASSERT_TRUE(protocol);
    EXPECT_EQ(protocol->Protocol_Tests, "T1\r\n");
    EXPECT_EQ(trimmed_lines(protocol->Col_Tube[0]),
              QStringList({"1/15", "2/15", "3/15", "4/15", "5/15", "bg(T1)", "bg(T1)"}));
    EXPECT_EQ(trimmed_lines(protocol->Col_Sample[0]), QStringList({"", "", "", "", "", "background", "background"}));
    EXPECT_TRUE(protocol->Col_Tube[0].startsWith("   1/15\r\n"));      // centred for column 0
    EXPECT_TRUE(protocol->Col_Sample[0].endsWith("    background\r\n"));  // and column 1
    EXPECT_EQ(protocol->Test_Amount[0], 7);
    EXPECT_EQ(protocol->Test_Background[0], 2);
    EXPECT_EQ(protocol->Test_Note[0], "first");

    // With english false, the background labels come out in Russian.
    protocol = build_new_protocol(request({{" 1", " 5", " T1", " 2", ""}}, false, false));
    ASSERT_TRUE(protocol);
    EXPECT_EQ(trimmed_lines(protocol->Col_Tube[0]).mid(5), QStringList({"фон(T1)", "фон(T1)"}));
    EXPECT_EQ(trimmed_lines(protocol->Col_Sample[0]).mid(5), QStringList({"фон", "фон"}));
}

TEST(NewProtocolBuild, NumberedBackgroundTubesEndTheRange)
{
    // Numbered background tubes take the last numbers of their range, so amounts stay 5 and 4. The
    // sample column still has one line per tube.
    const auto protocol = build_new_protocol(request({{"1", "5", "T1", "2", ""}, {"6", "9", "T2", "1", ""}}, true, true));
    ASSERT_TRUE(protocol);
    EXPECT_EQ(protocol->Protocol_Tests, "T1\r\nT2\r\n");
    EXPECT_EQ(trimmed_lines(protocol->Col_Tube[0]), QStringList({"1/15", "2/15", "3/15", "4/bg(T1)", "5/bg(T1)"}));
    EXPECT_EQ(trimmed_lines(protocol->Col_Tube[1]), QStringList({"6/15", "7/15", "8/15", "9/bg(T2)"}));
    EXPECT_EQ(protocol->Test_Amount[0], 5);
    EXPECT_EQ(protocol->Test_Amount[1], 4);
    EXPECT_EQ(protocol->Test_Background[1], 1);
    EXPECT_EQ(list_from_text(protocol->Col_Sample[1]).size(), 4);
}

TEST(NewProtocolBuild, LimitsAndWordsComeFromTheCatalogue)
{
    // A '.' separator makes "0.1" parse the same under any locale. The override is reset before
    // the ASSERT, so a failure cannot leave it in place.
    override_decimal_separator(u'.');
    auto r = request({{"1", "1", "t2", "2", ""}, {"2", "2", "T9", "2", ""}, {"3", "3", "T1", "2", ""}}, false, true);
    // Rows are matched to the catalogue regardless of case ("t2"). T2 keeps only four limits, and
    // the rest come out as zero. T9 gets all-zero limits. Both the T2 row, whose code is missing,
    // and T9 end up with 0xA4.
    r.limits.resize(12);  // T2's last limits are missing
    r.words = {"a4"};     // and so is its word
    const auto protocol = build_new_protocol(r);
    override_decimal_separator(std::nullopt);
    ASSERT_TRUE(protocol);
    const std::array<float, 8> t2{0.3f, 3, 0.4f, 4, 0, 0, 0, 0};
    EXPECT_EQ(protocol->Test_Lim[0], t2);
    EXPECT_EQ(protocol->Test_Code[0], 0xA4);
    EXPECT_EQ(protocol->Test_Lim[1], (std::array<float, 8>{}));  // not in the catalogue
    EXPECT_EQ(protocol->Test_Code[1], 0xA4);
    const std::array<float, 8> t1{0.1f, 1, 0.2f, 2, 0, 0, 0, 0};
    EXPECT_EQ(protocol->Test_Lim[2], t1);
}

TEST(NewProtocolBuild, NewProtocolKeepsNothingOfTheOldOne)
{
    const auto protocol = build_new_protocol(request({{"1", "2", "T2", "1", ""}}, false, true));
    ASSERT_TRUE(protocol);
    EXPECT_EQ(protocol->Test_Code[0], 0xA1);
    // Every test slot is checked, including those past the single row: the norms and maxima are
    // zero and the result columns are empty.
    for (int t = 0; t < Max_Tests; ++t) {
        for (float v : {protocol->Test_Norm_Fam[t], protocol->Test_Norm_Hex[t], protocol->Test_Norm_Rox[t],
                        protocol->Test_Norm_Cy5[t], protocol->Test_Max_Fam[t], protocol->Test_Max_Hex[t],
                        protocol->Test_Max_Rox[t], protocol->Test_Max_Cy5[t]})
            EXPECT_EQ(v, 0.0f);
        EXPECT_TRUE(protocol->Col_Result[t].isEmpty());
        EXPECT_TRUE(protocol->Col_Fam[t].isEmpty());
    }
}

// Thirty rows is the limit. Any invalid row refuses the whole build: no sample tube, 600 tubes, or
// an empty background count.
TEST(NewProtocolBuild, RefusesMoreThanThirtyRowsAndInvalidRows)
{
    std::vector<Protocol_Row> rows(30, Protocol_Row{"1", "1", "T1", "1", ""});
    EXPECT_TRUE(build_new_protocol(request(rows, false, true)));
    rows.push_back(rows.front());
    EXPECT_FALSE(build_new_protocol(request(rows, false, true)));
    EXPECT_FALSE(build_new_protocol(request({{"1", "1", "T1", "2", ""}}, true, true)));  // no sample tube
    EXPECT_FALSE(build_new_protocol(request({{"1", "600", "T1", "2", ""}}, false, true)));
    EXPECT_FALSE(build_new_protocol(request({{"1", "5", "T1", "", ""}}, false, true)));
}
