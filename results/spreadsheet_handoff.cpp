/*
 * Serialises result tests into the flat byte stream read by the spreadsheet maker. Handoff_Writer
 * appends each value little-endian to one growing buffer, which spreadsheet_handoff_bytes returns
 * whole.
 */
#include "results/spreadsheet_handoff.h"

#include "platform/text/cp1251.h"
#include "results/get_line.h"

#include <QtEndian>

#include <bit>
#include <span>

namespace {

class Handoff_Writer {
public:
    void integer(int32_t value)
    {
        const auto le = qToLittleEndian(value);
        out_.append(reinterpret_cast<const char*>(&le), sizeof le);
    }
    // A float is written as its raw 32-bit pattern, byte-swapped to little-endian like an integer.
    void real(float value) { integer(std::bit_cast<int32_t>(value)); }
    void reals(std::span<const float> values)
    {
        for (float v : values)
            real(v);
    }
    void text(const QString& value)
    {
        const QByteArray bytes = to_cp1251(value);
        // The length counts the trailing zero byte: "ab" is written as 3, then 'a', 'b', 0.
        integer(int32_t(bytes.size() + 1));
        out_ += bytes;
        out_ += '\0';
    }
    QByteArray bytes() const { return out_; }

private:
    QByteArray out_;
};

} // namespace

QByteArray spreadsheet_handoff_bytes(const QString& title, const QString& protocol_number,
                                     const QString& operator_name, const std::vector<Result_Test>& tests)
{
    Handoff_Writer out;
    out.text(title);
    out.text(protocol_number);
    out.text(operator_name);
    out.integer(int32_t(tests.size()));
    QString names;
    for (const Result_Test& test : tests)
        names += test.name + "\r\n";
    out.text(names);
    for (const Result_Test& test : tests) {
        out.reals(test.limits);
        out.text(test.note);
        out.reals(test.norm);
        out.reals(test.max);
        out.integer(test.amount);
        // Each column gets its own line reader, and every tube takes the next line from each
        // column in turn, so a tube's seven entries are written together; a column with fewer
        // lines than amount is still read amount times.
        std::vector<Line_Reader> columns(test.columns.begin(), test.columns.end());
        for (int j = 0; j < test.amount; ++j)
            for (Line_Reader& column : columns)
                out.text(column.next());
    }
    return out.bytes();
}
