// Any byte string read as a result file: never a crash, never more tests or
// tubes than a protocol holds, and what it read is written, in the current
// and in the older variant, and read again with the same tests and tube
// counts.
#include "app/new_protocol_build.h"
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
    int tubes = 0;
    for (const Result_Test& test : file.tests) {
        if (test.amount < 0 || test.background > test.amount)
            std::abort();
        for (const QString& column : test.columns)
            if (column.count(QLatin1String("\r\n")) != test.amount)
                std::abort();
        tubes += test.amount;
    }
    if (tubes > Max_Protocol_Tubes)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const auto read = read_result_file(bytes, as_is);
    const auto* file = std::get_if<Result_File>(&read);
    if (!file)
        return 0;
    check(*file);
    for (const Result_Variant variant : {Result_Variant::Current, Result_Variant::Older})
        for (const bool english : {false, true}) {
            const auto read_again = read_result_file(result_file_bytes(*file, english, variant), as_is);
            const auto* again = std::get_if<Result_File>(&read_again);
            if (!again || again->tests.size() != file->tests.size())
                std::abort();
            for (size_t t = 0; t < file->tests.size(); ++t)
                if (again->tests[t].amount != file->tests[t].amount)
                    std::abort();
        }
    return 0;
}
