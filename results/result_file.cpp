#include "results/result_file.h"

#include "app/protocol.h"
#include "platform/c_scan.h"
#include "platform/cp1251.h"
#include "platform/decimal_separator.h"
#include "results/get_line.h"

#include <algorithm>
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
QByteArray tube_field(const QString& text, const Tube_Field& field)
{
    QByteArray bytes = text.isEmpty() ? QByteArray(1, field.empty) : to_cp1251(text);
    bytes.truncate(field.cut);
    if (field.underscores && !text.isEmpty())
        bytes.replace(' ', '_');
    return QByteArray(field.width - bytes.size(), ' ') + bytes;
}

class File_Writer {
public:
    explicit File_Writer(bool english) : english_(english) {}

    void line(const Label& label, const QString& text) { raw(to_cp1251(label.in(english_) + text)); }
    void raw(const QByteArray& bytes) { out_ += bytes + "\r\n"; }
    QByteArray bytes() const { return out_; }

private:
    bool english_;
    QByteArray out_;
};

// ---- reading

// The file's lines without their line ends; past the end every line is empty.
class File_Lines {
public:
    explicit File_Lines(const QByteArray& bytes) : bytes_(bytes) {}

    QString next()
    {
        if (pos_ >= bytes_.size())
            return {};
        qsizetype end = bytes_.indexOf('\n', pos_);
        if (end < 0)
            end = bytes_.size();
        QByteArrayView line(bytes_.constData() + pos_, end - pos_);
        if (line.endsWith('\r'))
            line.chop(1);
        pos_ = end + 1;
        return from_cp1251(line);
    }

private:
    const QByteArray& bytes_;
    qsizetype pos_ = 0;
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

void read_tube(const QString& line, Result_Test& test, const Column_Centring& centre)
{
    for (int c = 0; c < Result_Columns; ++c) {
        const Tube_Field& field = Tube_Fields[c];
        QString text = trim_blanks(QStringView(line).mid(field.start, field.width)).toString();
        if (c == Sample_Column && text == u"_")
            text.clear();
        if (c == Result_Column) {
            if (text.contains(u"фон") || text.contains(u"background"))
                ++test.background;
            else if (test.code != 0xA4 && test.code != 0xA1)
                text.clear();
        }
        test.columns[size_t(c)] += centre(text, c) + "\r\n";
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

Result_Test read_test(const QString& test_line, File_Lines& lines, const Column_Centring& centre)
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
        test.amount = std::clamp(test.amount, 0, Max_File_Tubes);
    }
    for (int j = 0; j < test.amount; ++j)
        read_tube(lines.next(), test, centre);
    adapt_decimal_separator(test);
    return test;
}

} // namespace

QByteArray result_file_bytes(const Result_File& file, bool english, Result_Variant variant)
{
    const Variant_Layout& layout = variant == Result_Variant::Older ? Older_Layout : Current_Layout;
    File_Writer out(english);
    out.line(Date_Label, file.date);
    out.line(Protocol_Label,
             layout.instrument_and_code ? file.protocol_number + u' ' + file.protocol_info : file.protocol_number);
    out.line(Operator_Label, file.operator_name);
    for (const Result_Test& test : file.tests) {
        out.line(Test_Label, layout.instrument_and_code ? test.name + u' ' + QString::number(test.code) : test.name);
        out.line(Limits_Label, joined(test.limits.data(), layout.limits));
        out.line(Note_Label, test.note);
        out.line(Norm_Label, joined(test.norm.data(), layout.channel_values));
        out.line(Max_Label, joined(test.max.data(), layout.channel_values));
        out.line(Amount_Label, QString::number(test.amount));
        std::vector<Line_Reader> columns(test.columns.begin(), test.columns.end());
        for (int j = 0; j < test.amount; ++j) {
            QByteArray tube;
            for (size_t c = 0; c < layout.tube_fields.size(); ++c)
                tube += tube_field(columns[c].next(), layout.tube_fields[c]);
            out.raw(tube);
        }
    }
    out.raw("$$$");
    return out.bytes();
}

bool older_variant_keeps_results(const std::vector<Result_Test>& tests)
{
    return std::all_of(tests.begin(), tests.end(), [](const Result_Test& t) { return t.code == Default_Test_Code; });
}

std::optional<Result_File> read_result_file(const QByteArray& bytes, const Column_Centring& centre)
{
    File_Lines lines(bytes);
    const QString first = lines.next();
    if (!first.contains(u"Дата:") && !first.contains(u"Date:"))
        return std::nullopt;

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

    for (QString line = lines.next(); file.tests.size() < size_t(Max_Tests) && is_test_line(line);
         line = lines.next())
        file.tests.push_back(read_test(line, lines, centre));
    return file;
}
