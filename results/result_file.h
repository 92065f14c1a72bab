#pragma once
// The result file: a three-line header, one block per test with its limits,
// note, normalisation and maximum values, tube count and one 75-byte line
// per tube, then "$$$". Windows-1251 text with CR LF line ends; the labels
// are in the interface language of the moment of saving, and the reader
// takes either language, and the older variant with fewer values as well.
//
// The older variant, read by earlier versions of the program, keeps Fam and
// Hex only: no instrument text, no channel word, three limits, two
// normalisation and maximum values and 59-byte tube lines of five fields.
#include <QByteArray>
#include <QString>

#include <array>
#include <cstdint>
#include <functional>
#include <variant>
#include <vector>

constexpr int Result_Columns = 7;      // tube, sample, result, Fam, Hex, Rox, Cy5
// The longest line of a result file, without its line end. A text can be
// typed 32,767 characters long at most (a line edit's limit) and the
// instrument's serial number is one word of a short reply, so no line the
// program writes comes near it; the writer cuts a longer text (from damaged
// settings, say) to fit.
constexpr qsizetype Max_Result_Line_Bytes = 64 * 1024;
constexpr int32_t Default_Test_Code = 0xA4;

struct Result_Test {
    QString name;
    int32_t code = 0;
    std::array<float, 8> limits{};
    QString note;
    std::array<float, 4> norm{};  // Fam, Hex, Rox, Cy5
    std::array<float, 4> max{};
    int32_t amount = 0;
    int32_t background = 0;  // not written: the reader counts the background words
    std::array<QString, Result_Columns> columns;  // one CR LF ended line per tube
};

struct Result_File {
    QString date;  // written after the date label; read back as that line without its first six characters
    QString protocol_number;
    QString protocol_info;
    QString operator_name;
    std::vector<Result_Test> tests;
};

enum class Result_Variant { Current, Older };

// The file's bytes. Each test writes `amount` tube lines, taking line j of
// every column with Get_Line. A text that would make its line longer than
// Max_Result_Line_Bytes is cut; a test's code stays whole.
QByteArray result_file_bytes(const Result_File& file, bool english, Result_Variant variant = Result_Variant::Current);

// True when the older variant, read back, judges the tests as the full file
// would: every test has the one channel word that the older variant knows
// and its reader assumes (Fam specific, Hex internal control, Rox and Cy5
// not used). Any other word is lost, and with it the roles of the channels
// or the Rox and Cy5 values.
bool older_variant_keeps_results(const std::vector<Result_Test>& tests);

// Appends a trimmed tube-line field to its column's text in the form the
// grid column keeps.
using Column_Centring = std::function<void(QString& column_text, QStringView field, int column)>;

enum class Unread_Result_File {
    Not_A_Result_File,  // the first line holds neither "Дата:" nor "Date:"
    Damaged,            // a line longer than Max_Result_Line_Bytes, or the tests'
                        // counts claim more than Max_Protocol_Tubes tubes
};

// The file read back, or why it was not. A test keeps every tube its count
// gives; tube lines missing at the file's end are empty tubes, and count
// towards the limit as well. At most 30 tests are kept; every field that
// cannot be read stays 0 or empty.
std::variant<Result_File, Unread_Result_File> read_result_file(const QByteArray& bytes, const Column_Centring& centre);
