/*
 * Checks the line-list helpers: list_text ends every line with CRLF, list_from_text splits on
 * CRLF, LF or a lone CR with an optional cap on lines, and line_or reads a line by index with a
 * fallback.
 */
#include "platform/text/string_list.h"

#include <gtest/gtest.h>

TEST(StringList, TextEndsEveryLineWithCrLf)
{
    EXPECT_EQ(list_text({}), QString());
    EXPECT_EQ(list_text({"A", "B"}), QString("A\r\nB\r\n"));
    EXPECT_EQ(list_text({""}), QString("\r\n"));
}

TEST(StringList, SplitTakesEveryKindOfLineBreak)
{
    struct Case {
        const char* text;
        QStringList lines;
        // A cap of -1 means no limit; otherwise at most that many lines come back, so a cap of 2
        // drops C and a cap of 0 gives none.
        qsizetype most_lines = -1;
    } cases[] = {
        {"", {}},
        {"A", {"A"}},
        {"A\r\nB\r\n", {"A", "B"}},
        {"A\nB\rC", {"A", "B", "C"}},
        {"\r\n", {""}},
        {"A\r\n\r\nB", {"A", "", "B"}},
        {"A\n\r", {"A", ""}},
        {"A\r\nB\r\nC", {"A", "B"}, 2},
        {"A\r\nB", {"A", "B"}, 2},
        {"A\r\nB\r\n", {"A"}, 1},
        {"A", {}, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(list_from_text(QString(c.text), c.most_lines), c.lines) << c.text << ", " << c.most_lines;
}

TEST(StringList, TextRoundTrips)
{
    const QStringList lines{"Ivanov", "", "Петров"};
    EXPECT_EQ(list_from_text(list_text(lines)), lines);
}

TEST(StringList, MissingLineGivesFallback)
{
    const QStringList lines{"1.5", "3.0"};
    EXPECT_EQ(line_or(lines, 1, "0"), "3.0");
    EXPECT_EQ(line_or(lines, 2, "0"), "0");
    EXPECT_EQ(line_or(lines, -1, "a4"), "a4");
}
