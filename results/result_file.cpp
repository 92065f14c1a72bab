#include "results/result_file.h"

#include "app/new_protocol_build.h"
#include "app/protocol.h"
#include "platform/text/c_scan.h"
#include "platform/text/cp1251.h"
#include "platform/text/decimal_separator.h"
#include "results/get_line.h"

#include <algorithm>
#include <iterator>
#include <optional>
#include <span>

namespace {

struct Label {
    const char* russian;
    const char* english;
    QString in(bool english_labels) const { return QString::fromUtf8(english_labels ? english : russian); }
};

const Label Date_Label{"Дата: ", "Date: "};
const Label Protocol_Label{"Протокол: ", "Protocol: "};
const Label Operator_Label{"Оператор: ", "Operator: "};
const Label Test_Label{"Тест: ", "Test: "};
const Label Limits_Label{"Пределы: ", "Lim: "};
const Label Note_Label{"Примечание: ", "Note: "};
const Label Norm_Label{"Нормировка: ", "Norm: "};
const Label Max_Label{"Максимум: ", "Max: "};
const Label Amount_Label{"Кол-во: ", "Amount: "};

constexpr qsizetype Date_Label_Length = 6;
constexpr qsizetype Operator_Label_Length = 10;

// A tube line's fields: where each starts (from 0), its width, how long its
// text may be, what an empty text is written as, whether its blanks are
// written as "_".
struct Tube_Field {
    qsizetype start;
    qsizetype width;
    qsizetype cut;
    char empty;
    bool underscores;
};
constexpr Tube_Field Tube_Fields[Result_Columns] = {
    {0, 17, 17, '_', true}, {17, 15, 14, ' ', false}, {32, 11, 10, ' ', false}, {43, 8, 7, ' ', false},
    {51, 8, 7, ' ', false}, {59, 8, 7, ' ', false},   {67, 8, 7, ' ', false},
};
constexpr Tube_Field Older_Tube_Fields[] = {
    {0, 17, 17, ' ', true}, {17, 15, 14, ' ', true}, {32, 11, 10, ' ', false}, {43, 8, 7, ' ', false},
    {51, 8, 7, ' ', false},
};
constexpr int Sample_Column = 1, Result_Column = 2, Fam_Column = 3;
constexpr qsizetype Longest_Field_Cut = 17;
constexpr auto fits_cut = [](const Tube_Field& field) { return field.cut <= Longest_Field_Cut; };
static_assert(std::ranges::all_of(Tube_Fields, fits_cut) && std::ranges::all_of(Older_Tube_Fields, fits_cut));
constexpr qsizetype Tube_Line_Bytes = 75 + 2;
constexpr const Tube_Field& Older_Last_Field = Older_Tube_Fields[std::size(Older_Tube_Fields) - 1];
constexpr qsizetype Shortest_Tube_Line_Bytes = Older_Last_Field.start + Older_Last_Field.width + 2;
constexpr qsizetype Test_Lines_Bytes = 6 * 80;  // the lines of a test before its tubes
constexpr qsizetype Largest_Reserve = qsizetype(1) << 24;

// What a variant writes.
struct Variant_Layout {
    bool instrument_and_code;  // the instrument text and the channel word
    int limits;
    int channel_values;        // of the normalisation and maximum lines
    std::span<const Tube_Field> tube_fields;
};
constexpr Variant_Layout Current_Layout{true, Limits_Per_Test, 4, Tube_Fields};
constexpr Variant_Layout Older_Layout{false, 3, 2, Older_Tube_Fields};

// ---- writing

QString joined(const float* values, int count)
{
    QString text;
    for (int i = 0; i < count; ++i) {
        if (i > 0)
            text += u' ';
        text += format_g(double(values[i]));
    }
    return text;
}

// Widths are byte widths: the text is cut after it was encoded.
void append_tube_field(QByteArray& out, QStringView text, const Tube_Field& field)
{
    char bytes[Longest_Field_Cut];
    qsizetype size = 1;
    if (text.isEmpty()) {
        bytes[0] = field.empty;
    } else {
        size = to_cp1251_prefix(text, bytes, field.cut);
        if (field.underscores)
            std::replace(bytes, bytes + size, ' ', '_');
    }
    out.append(field.width - size, ' ');
    out.append(bytes, size);
}

class File_Writer {
public:
    File_Writer(bool english, qsizetype expected_size) : english_(english)
    {
        out_.reserve(qMin(expected_size, Largest_Reserve));  // a hint only: never a huge block for a wild count
    }

    // `text` is cut where the line would pass Max_Result_Line_Bytes; `tail`
    // (a number) is kept whole.
    void line(const Label& label, const QString& text, const QString& tail = {})
    {
        const QByteArray tail_bytes = to_cp1251(tail);
        const qsizetype end = out_.size() + Max_Result_Line_Bytes - tail_bytes.size();
        out_ += to_cp1251(label.in(english_));
        out_ += to_cp1251(text);
        out_.truncate(std::min(out_.size(), end));
        out_ += tail_bytes;
        end_line();
    }
    void raw(const char* bytes)
    {
        out_ += bytes;
        end_line();
    }
    void end_line() { out_ += "\r\n"; }
    // Tube lines are written straight into the file's bytes.
    QByteArray& out() { return out_; }
    QByteArray bytes() const { return out_; }

private:
    bool english_;
    QByteArray out_;
};

// ---- reading

// The file's lines without their line ends; past the end every line is empty.
// A line longer than Max_Result_Line_Bytes is looked at no further: it ends
// the reading, as if the file ended there, and marks the file too long.
class File_Lines {
public:
    explicit File_Lines(const QByteArray& bytes) : bytes_(bytes) {}

    QString next() { return from_cp1251(next_bytes()); }
    QByteArrayView next_bytes()
    {
        if (at_end())
            return {};
        const QByteArrayView rest = QByteArrayView(bytes_).sliced(pos_);
        const QByteArrayView searched = rest.first(qMin(rest.size(), Max_Result_Line_Bytes + 2));  // with CR LF
        const qsizetype end = searched.indexOf('\n');
        QByteArrayView line = end < 0 ? searched : searched.first(end);
        if (line.endsWith('\r'))
            line.chop(1);
        if (line.size() > Max_Result_Line_Bytes) {
            too_long_ = true;
            pos_ = bytes_.size();
            return {};
        }
        pos_ += end < 0 ? searched.size() : end + 1;
        return line;
    }
    bool at_end() const { return pos_ >= bytes_.size(); }
    qsizetype bytes_left() const { return bytes_.size() - pos_; }
    bool too_long() const { return too_long_; }

private:
    const QByteArray& bytes_;
    qsizetype pos_ = 0;
    bool too_long_ = false;
};

bool is_test_line(const QString& line)
{
    return line.startsWith(u"Тест") || line.startsWith(u"Test");
}

// The values after a line's first word, as many as can be read.
void read_values(const QString& line, float* values, int count)
{
    C_Scanner fields(line);
    QString label;
    fields.word(label);
    for (int i = 0; i < count; ++i)
        fields.real(values[i]);
}

QString without_label(const QString& line, const Label& label)
{
    for (const QString& text : {label.in(false), label.in(true)})
        if (line.startsWith(text))
            return line.sliced(text.size());
    return line;
}

// The older variant writes three limits; the other five follow from them.
void complete_limits(std::array<float, 8>& lim)
{
    if (std::all_of(lim.begin() + 3, lim.end(), [](float v) { return v == 0; })) {
        lim[3] = lim[2];
        lim[4] = lim[6] = lim[0];
        lim[5] = lim[7] = lim[1];
    }
}

QByteArrayView trim_blank_bytes(QByteArrayView bytes)
{
    const auto blank = [](char b) { return static_cast<unsigned char>(b) <= ' '; };
    while (!bytes.isEmpty() && blank(bytes.front()))
        bytes = bytes.sliced(1);
    while (!bytes.isEmpty() && blank(bytes.back()))
        bytes.chop(1);
    return bytes;
}

// Fields are cut by byte column: every byte of the code page is one character.
// `text` is a buffer that every field of the test reuses.
void read_tube(QByteArrayView line, Result_Test& test, const Column_Centring& centre, QString& text)
{
    for (int c = 0; c < Result_Columns; ++c) {
        const Tube_Field& field = Tube_Fields[c];
        const QByteArrayView bytes = field.start < line.size()
            ? trim_blank_bytes(line.sliced(field.start, qMin(field.width, line.size() - field.start)))
            : QByteArrayView();
        from_cp1251(c == Sample_Column && bytes == "_" ? QByteArrayView() : bytes, text);
        if (c == Result_Column) {
            if (text.contains(u"фон") || text.contains(u"background"))
                ++test.background;
            else if (test.code != 0xA4 && test.code != 0xA1)
                text.resize(0);
        }
        QString& column = test.columns[size_t(c)];
        centre(column, text, c);
        // Written in place: an append of the two would cost as much as the field.
        const qsizetype end = column.size();
        column.resize(end + 2);
        column.data()[end] = u'\r';
        column.data()[end + 1] = u'\n';
    }
}

// Value texts keep the separator of the system that made them: when the
// first Fam value does not read in this system's separator, swap it.
void adapt_decimal_separator(Result_Test& test)
{
    QString& fam = test.columns[Fam_Column];
    if (text_to_float(Get_Line(fam, 0)))
        return;
    const bool point = fam.contains(u'.');
    for (int c = Fam_Column; c < Result_Columns; ++c)
        test.columns[size_t(c)].replace(point ? u'.' : u',', point ? u',' : u'.');
}

// The test, or nothing when its count claims more than `most_tubes` tubes.
std::optional<Result_Test> read_test(const QString& test_line, File_Lines& lines, const Column_Centring& centre,
                                     int most_tubes)
{
    Result_Test test;
    test.code = Default_Test_Code;
    {
        C_Scanner fields(test_line);
        QString label;
        fields.word(label);
        fields.word(test.name);
        fields.integer(test.code);
    }
    read_values(lines.next(), test.limits.data(), 8);
    if (test.code == 0)
        test.code = Default_Test_Code;
    complete_limits(test.limits);
    test.note = without_label(lines.next(), Note_Label);
    read_values(lines.next(), test.norm.data(), 4);
    read_values(lines.next(), test.max.data(), 4);
    {
        C_Scanner fields(lines.next());
        QString label;
        fields.word(label);
        fields.integer(test.amount);
    }
    test.amount = std::max(test.amount, 0);
    if (test.amount > most_tubes)
        return std::nullopt;
    // A hint only: never a huge block for a count the rest of the file cannot hold.
    const qsizetype expected_tubes = qMin<qsizetype>(test.amount, lines.bytes_left() / Shortest_Tube_Line_Bytes + 1);
    for (int c = 0; c < Result_Columns; ++c)
        test.columns[size_t(c)].reserve(expected_tubes * (Tube_Fields[c].width + 2));
    QString field;
    for (int j = 0; j < test.amount; ++j)
        read_tube(lines.next_bytes(), test, centre, field);
    adapt_decimal_separator(test);
    return test;
}

} // namespace

QByteArray result_file_bytes(const Result_File& file, bool english, Result_Variant variant)
{
    const Variant_Layout& layout = variant == Result_Variant::Older ? Older_Layout : Current_Layout;
    qsizetype expected_size = 3 * 80 + 5;
    for (const Result_Test& test : file.tests)
        expected_size += Test_Lines_Bytes + qsizetype(std::max(test.amount, 0)) * Tube_Line_Bytes;
    File_Writer out(english, expected_size);
    out.line(Date_Label, file.date);
    out.line(Protocol_Label,
             layout.instrument_and_code ? file.protocol_number + u' ' + file.protocol_info : file.protocol_number);
    out.line(Operator_Label, file.operator_name);
    for (const Result_Test& test : file.tests) {
        out.line(Test_Label, test.name, layout.instrument_and_code ? u' ' + QString::number(test.code) : QString());
        out.line(Limits_Label, joined(test.limits.data(), layout.limits));
        out.line(Note_Label, test.note);
        out.line(Norm_Label, joined(test.norm.data(), layout.channel_values));
        out.line(Max_Label, joined(test.max.data(), layout.channel_values));
        out.line(Amount_Label, QString::number(test.amount));
        std::vector<Line_Reader> columns(test.columns.begin(), test.columns.end());
        for (int j = 0; j < test.amount; ++j) {
            for (size_t c = 0; c < layout.tube_fields.size(); ++c)
                append_tube_field(out.out(), columns[c].next_view(), layout.tube_fields[c]);
            out.end_line();
        }
    }
    out.raw("$$$");
    return out.bytes();
}

bool older_variant_keeps_results(const std::vector<Result_Test>& tests)
{
    return std::all_of(tests.begin(), tests.end(), [](const Result_Test& t) { return t.code == Default_Test_Code; });
}

std::variant<Result_File, Unread_Result_File> read_result_file(const QByteArray& bytes, const Column_Centring& centre)
{
    File_Lines lines(bytes);
    const QString first = lines.next();
    if (lines.too_long())
        return Unread_Result_File::Damaged;
    if (!first.contains(u"Дата:") && !first.contains(u"Date:"))
        return Unread_Result_File::Not_A_Result_File;

    Result_File file;
    file.date = first.sliced(qMin(Date_Label_Length, first.size()));
    {
        C_Scanner fields(lines.next());
        QString label;
        fields.word(label);
        fields.word(file.protocol_number);
        fields.word(file.protocol_info);
    }
    const QString operator_line = lines.next();
    file.operator_name = operator_line.sliced(qMin(Operator_Label_Length, operator_line.size()));

    // No real protocol holds more tubes: a file that claims more is damaged,
    // and is refused before its tubes cost more than a real file's.
    int tubes_left = Max_Protocol_Tubes;
    for (QString line = lines.next(); file.tests.size() < size_t(Max_Tests) && is_test_line(line);
         line = lines.next()) {
        auto test = read_test(line, lines, centre, tubes_left);
        if (!test)
            return Unread_Result_File::Damaged;
        tubes_left -= test->amount;
        file.tests.push_back(std::move(*test));
    }
    // No line the program writes is that long: the file is damaged.
    if (lines.too_long())
        return Unread_Result_File::Damaged;
    return file;
}
