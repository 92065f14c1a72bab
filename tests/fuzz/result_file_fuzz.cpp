// Any byte string read as a result file: never a crash, never more tests or
// tubes than the protocol holds, and what it read is written, in the current
// and in the older variant, and read again with the same tests and tube
// counts. A few bytes with a wild tube count read as up to a million empty
// tubes a test; their round trip, minutes under the fuzzer, shows nothing
// that a few thousand tubes do not, so it is left to smaller files.
#include "app/protocol.h"
#include "results/result_file.h"

#include <cstdlib>

namespace {

void as_is(QString& column_text, QStringView field, int)
{
    column_text += field;
}

void check(const Result_File& file)
{
    if (file.tests.size() > size_t(Max_Tests))
        std::abort();
    for (const Result_Test& test : file.tests) {
        if (test.amount < 0 || test.amount > Max_File_Tubes || test.background > test.amount)
            std::abort();
        for (const QString& column : test.columns)
            if (column.count(QLatin1String("\r\n")) != test.amount)
                std::abort();
    }
}

constexpr size_t Round_Trip_Tubes = 20000;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const auto file = read_result_file(bytes, as_is);
    if (!file)
        return 0;
    check(*file);
    size_t tubes = 0;
    for (const Result_Test& test : file->tests)
        tubes += size_t(test.amount);
    if (tubes > Round_Trip_Tubes)
        return 0;
    for (const Result_Variant variant : {Result_Variant::Current, Result_Variant::Older})
        for (const bool english : {false, true}) {
            const auto again = read_result_file(result_file_bytes(*file, english, variant), as_is);
            if (!again || again->tests.size() != file->tests.size())
                std::abort();
            for (size_t t = 0; t < file->tests.size(); ++t)
                if (again->tests[t].amount != file->tests[t].amount)
                    std::abort();
        }
    return 0;
}
