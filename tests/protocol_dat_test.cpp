/*
 * Tests reading and writing the protocol entry list. read_protocol_dat splits the bytes on line
 * ends into a fixed table of text entries. protocol_dat_bytes writes them back until it reaches
 * the first empty entry.
 */
#include "app/protocol_dat.h"

#include <gtest/gtest.h>

namespace {

// Collects the entries up to the first empty one, which is how far the list counts as used.
QStringList used(const Protocol_Dat_Entries& entries)
{
    QStringList lines;
    for (const QString& e : entries) {
        if (e.isEmpty())
            break;
        lines << e;
    }
    return lines;
}

} // namespace

TEST(ProtocolDat, ReadsOneEntryPerLine)
{
    const auto entries = read_protocol_dat("Ivanov 42\r\nPetrov 7\r\n");
    EXPECT_EQ(used(entries), QStringList({"Ivanov 42", "Petrov 7"}));
    // Slots after the last line hold empty strings.
    EXPECT_EQ(entries[2], "");
}

TEST(ProtocolDat, LastLineWithoutLineEndAndCyrillicNames)
{
    const auto entries = read_protocol_dat("\xC8\xE2\xE0\xED 3\r\nPetrov 7");
    EXPECT_EQ(used(entries), QStringList({"Иван 3", "Petrov 7"}));
}

TEST(ProtocolDat, BlankLineEndsTheListButLaterLinesAreKept)
{
    const auto entries = read_protocol_dat("A 1\r\n\r\nB 2\r\n");
    EXPECT_EQ(used(entries), QStringList({"A 1"}));
    EXPECT_EQ(entries[2], "B 2");
}

TEST(ProtocolDat, AtMostAHundredEntriesOfSeventyNineCharacters)
{
    QByteArray many;
    for (int i = 0; i < 101; ++i)
        many += "Op" + QByteArray::number(i) + " " + QByteArray::number(i) + "\r\n";
    const auto entries = read_protocol_dat(many);
    // With 101 lines given, slot 99 holds the hundredth line.
    EXPECT_EQ(entries[99], "Op99 99");

    const QByteArray long_line = QByteArray(200, 'x');
    const auto cut = read_protocol_dat(long_line + "\r\nNext 1\r\n");
    // A 200-character line is cut to 79 characters, and the rest does not spill into the next
    // slot.
    EXPECT_EQ(cut[0], QString(79, 'x'));
    EXPECT_EQ(cut[1], "Next 1");
}

TEST(ProtocolDat, WritesOnlyEntriesOfExistingOperators)
{
    Protocol_Dat_Entries entries;
    entries[0] = "Petrov 7";
    entries[1] = "Ivanov 42";
    entries[2] = "Sidorov 3";
    // Names match without regard to case, so "petrov" keeps "Petrov 7". Output follows the entry
    // order, not the order of the names.
    EXPECT_EQ(protocol_dat_bytes(entries, {"Ivanov", "petrov"}), QByteArray("Petrov 7\r\nIvanov 42\r\n"));
}

TEST(ProtocolDat, WritingStopsAtTheFirstEmptyEntry)
{
    Protocol_Dat_Entries entries;
    entries[0] = "Иван 3";
    entries[2] = "Petrov 7";
    // Slot 1 is empty, so "Petrov 7" is never written. The Cyrillic name is written back as the
    // same bytes the reading test reads.
    EXPECT_EQ(protocol_dat_bytes(entries, {"иван", "Petrov"}), QByteArray("\xC8\xE2\xE0\xED 3\r\n"));
}
