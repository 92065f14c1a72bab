#pragma once
// The rules of the new-protocol dialog's rows and the protocol built from
// them. A row is a range of tube numbers for one test, with its background
// tubes and a note; the dialog's cells hold the texts, centred with blanks.
#include "app/protocol.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <vector>

constexpr int Max_Row_Tubes = 500;  // tubes of one row, background tubes included
// The most tubes a protocol can hold, one test per row: no result file of a
// real protocol holds more.
constexpr int Max_Protocol_Tubes = Max_Tests * Max_Row_Tubes;
constexpr int Max_Background_Tubes = 10;
constexpr int64_t Max_Tube_Number = INT32_MAX;

// The number proposed for an operator's next protocol: the last number of the
// operator's entry ("name number") plus one. Entries end at the first empty
// one; an entry without a number is passed over.
std::optional<int64_t> proposed_protocol_number(std::span<const QString> entries, const QString& name);

struct Row_Numbers {
    int64_t from;
    int64_t to;
    int64_t count;  // background tubes
};

// The row's numbers after the cell of column `column` (1 from, 2 to, 5
// background count) was left, with the limits applied: at least one sample
// tube, at most 500 tubes, 1 to 10 background tubes. With numbered background
// tubes the range ends with them. std::nullopt: the cell takes back the text
// it had before editing (`before`): a number below 1, a text that is not a
// number in any of the three cells, or a tube number beyond the largest.
// Any other column gives the row's numbers as they stand.
std::optional<Row_Numbers> leave_number_cell(int column, const QString& from, const QString& to,
                                             const QString& count, const QString& before, bool numbered_background);

// Column 4: the background tubes' numbers ("4,5" for to 5 and two tubes), or
// "..." when background tubes are not numbered.
QString background_numbers_text(int64_t to, int64_t count, bool numbered_background);

struct Protocol_Row {
    QString from;
    QString to;
    QString test;
    QString count;
    QString note;
};

// The numbers of a row that keeps the limits above, or std::nullopt.
std::optional<Row_Numbers> row_numbers(const Protocol_Row& row, bool numbered_background);

// One status per row: "Test" (no known test), "Num" (numbers that are not a
// valid row, or with continuous numbering a start not above the previous
// row's end) or "Ok".
QStringList row_statuses(const std::vector<Protocol_Row>& rows, const QStringList& tests, bool separate_numbering,
                         bool numbered_background);

struct New_Protocol_Request {
    std::vector<Protocol_Row> rows;
    QString number;  // the protocol number as typed
    bool numbered_background = false;
    bool english = false;
    QStringList tests;  // the catalogue: names, 8 limits each, one word each
    QStringList limits;
    QStringList words;
    std::function<QString(const QString& text, int column)> centre;  // for the main grid
};

// The protocol of the rows, one test per row: tubes, samples, empty results,
// limits, channel word and note; normalisation and maximum values 0. A test
// missing from the catalogue gets limits 0 and word 0xA4. std::nullopt for
// more than 30 rows or a row whose numbers are not valid.
std::optional<Protocol> build_new_protocol(const New_Protocol_Request& request);
