/*
 * Keeps the rules of the new-protocol rows apart from the widgets. It proposes the next protocol
 * number, corrects a row's numbers as a cell is left, gives each row a status and builds the
 * protocol. row_statuses and build_new_protocol both check numbers through row_numbers, so a row
 * marked "Ok" also passes the build's own number check.
 */
#include "app/new_protocol_build.h"

#include "app/channel_word.h"
#include "app/settings_lists.h"
#include "app/test_catalogue.h"
#include "platform/text/c_scan.h"
#include "platform/text/text_to_int.h"

#include <algorithm>
#include <limits>

std::optional<int64_t> proposed_protocol_number(std::span<const QString> entries, const QString& name)
{
    // The first matching entry wins, and an empty entry ends the search.
    for (const QString& entry : entries) {
        if (entry.isEmpty())
            break;
        QString word;
        if (scan_word(entry, word) != 1 || word != name)
            continue;
        int64_t number = 0;
        if (scan_long(QStringView(entry).mid(entry.indexOf(word) + word.size()), number) != 1)
            continue;
        // "name 41" proposes 42. The largest value is returned unchanged instead of overflowing.
        return number < std::numeric_limits<int64_t>::max() ? number + 1 : number;
    }
    return std::nullopt;
}

std::optional<Row_Numbers> leave_number_cell(int column, const QString& from_text, const QString& to_text,
                                             const QString& count_text, const QString& before,
                                             bool numbered_background)
{
    const auto from_value = text_to_int(from_text), to_value = text_to_int(to_text);
    const auto count_value = text_to_int(count_text);
    if (!from_value || !to_value || !count_value)
        return std::nullopt;
    Row_Numbers row{*from_value, *to_value, *count_value};
    // A range holds to - from + 1 tubes, so 499 caps a row at 500 tubes.
    constexpr int64_t span = Max_Row_Tubes - 1;

    if (column == 1 || column == 2) {
        // Only the edited cell is checked for being below 1.
        if ((column == 1 ? row.from : row.to) < 1)
            return std::nullopt;
        if (numbered_background) {
            // Numbered background tubes take the last count numbers of the range, so one sample
            // needs to - from to be at least count: from 1, to 2, count 2 becomes to 3.
            if (row.to - row.from < row.count)
                row.to = row.from + row.count;
            if (row.to - row.from > span)
                row.to = row.from + span;
        } else {
            if (row.to <= row.from)
                row.to = row.from;
            // Unnumbered background tubes come on top of the range: from 1, count 2, to 600
            // becomes to 498, and 498 samples plus 2 background tubes make 500.
            if (row.to - row.from + row.count > span)
                row.to = row.from + span - row.count;
        }
        if (row.to > Max_Tube_Number)
            return std::nullopt;
    } else if (column == 5) {
        // A count below 1 takes back the number the cell held before editing.
        if (row.count < 1) {
            const auto restored = text_to_int(before);
            if (!restored)
                return std::nullopt;
            row.count = *restored;
        } else {
            row.count = std::min<int64_t>(row.count, Max_Background_Tubes);
            // With numbered background this keeps one sample: from 1, to 3, count 5 becomes 2.
            if (numbered_background && row.to - row.from < row.count)
                row.count = row.to - row.from;
            if (!numbered_background && row.to - row.from + row.count > span)
                row.count = row.from + span - row.to;
        }
    }
    return row;
}

QString background_numbers_text(int64_t to, int64_t count, bool numbered_background)
{
    if (!numbered_background)
        return "...";
    QStringList numbers;
    // A count of 0 or less gives an empty text.
    const int64_t tubes = std::clamp<int64_t>(count, 0, Max_Background_Tubes);
    for (int64_t k = to - tubes + 1; k <= to; ++k)
        numbers << QString::number(k);
    return numbers.join(',');
}

std::optional<Row_Numbers> row_numbers(const Protocol_Row& row, bool numbered_background)
{
    const auto from = text_to_int(row.from), to = text_to_int(row.to), count = text_to_int(row.count);
    if (!from || !to || !count || *from < 1 || *count < 1 || *count > Max_Background_Tubes)
        return std::nullopt;
    // From 1, to 5, count 2 gives samples 1 to 3 and 5 tubes when background tubes are numbered,
    // and 7 tubes when they are not.
    const int64_t last_sample = numbered_background ? int64_t(*to) - *count : *to;
    const int64_t tubes = int64_t(*to) - *from + 1 + (numbered_background ? 0 : *count);
    if (last_sample < *from || tubes > Max_Row_Tubes)
        return std::nullopt;
    return Row_Numbers{*from, *to, *count};
}

QStringList row_statuses(const std::vector<Protocol_Row>& rows, const QStringList& tests, bool separate_numbering,
                         bool numbered_background)
{
    QStringList statuses;
    for (size_t r = 0; r < rows.size(); ++r) {
        // The test is checked first, so a row that fails both checks reports "Test".
        if (test_index(tests, rows[r].test.trimmed()) < 0) {
            statuses << "Test";
            continue;
        }
        const auto numbers = row_numbers(rows[r], numbered_background);
        if (!numbers) {
            statuses << "Num";
            continue;
        }
        if (separate_numbering || r == 0) {
            statuses << "Ok";
            continue;
        }
        // The previous row's to is read as typed, whatever that row's own status. With numbered
        // background it already ends with its background tubes: after a to of 10, a from of 10
        // gives "Num" and 11 gives "Ok".
        const auto previous_end = text_to_int(rows[r - 1].to);
        statuses << (previous_end && numbers->from > *previous_end ? "Ok" : "Num");
    }
    return statuses;
}

std::optional<Protocol> build_new_protocol(const New_Protocol_Request& request)
{
    // This also keeps t inside the 30-entry per-test tables.
    if (request.rows.size() > size_t(Max_Tests))
        return std::nullopt;
    const QString suffix = "/" + request.number;
    const QString bg = request.english ? "bg" : "фон";
    const QString background_word = request.english ? "background" : "фон";
    const QString line_end = "\r\n";

    Protocol protocol;
    for (size_t t = 0; t < request.rows.size(); ++t) {
        const Protocol_Row& row = request.rows[t];
        const auto numbers = row_numbers(row, request.numbered_background);
        // One invalid row discards the whole protocol.
        if (!numbers)
            return std::nullopt;
        const QString name = row.test.trimmed();
        protocol.Protocol_Tests += name + line_end;
        protocol.Test_Note[t] = row.note;
        protocol.Test_Background[t] = int32_t(numbers->count);

        const int64_t last_sample = request.numbered_background ? numbers->to - numbers->count : numbers->to;
        QString tubes, samples;
        int32_t amount = 0;
        for (int64_t k = numbers->from; k <= last_sample; ++k, ++amount) {
            // Sample tubes read "number/protocol", centred for column 0 by request.centre, which
            // must be set. Their sample lines stay empty.
            tubes += request.centre(QString::number(k) + suffix, 0) + line_end;
            samples += line_end;
        }
        for (int64_t k = 1; k <= numbers->count; ++k, ++amount) {
            const QString tube = bg + "(" + name + ")";
            // Numbered, to 5, count 2, test T and protocol 17 give 1/17 to 3/17, then 4/bg(T) and
            // 5/bg(T).
            tubes += request.centre(request.numbered_background ? QString::number(last_sample + k) + "/" + tube : tube, 0)
                   + line_end;
            samples += request.centre(background_word, 1) + line_end;
        }
        // Amount counts both kinds of tube. Result columns, normalisation and maximum values keep
        // the empty and zero defaults of a new Protocol.
        protocol.Test_Amount[t] = amount;
        protocol.Col_Tube[t] = tubes;
        protocol.Col_Sample[t] = samples;

        const int i = test_index(request.tests, name);
        for (int j = 0; j < Limits_Per_Test; ++j)
            protocol.Test_Lim[t][size_t(j)] = i < 0 ? 0.0f : float(limit_value(test_limit_text(request.limits, i, j)));
        protocol.Test_Code[t] = i < 0 ? Word_Fam_Specific : read_channel_word(channel_word_text(request.words, i));
    }
    return protocol;
}
