/*
 * Copies test data both ways between the protocol's parallel per-test arrays and a result file's
 * list of Result_Test records. result_tests_of reads slot t of each array for each test name.
 * protocol_of writes each file test back into slot t and rebuilds Protocol_Tests from the names.
 * Both go through column_tables, so index c of Result_Test::columns is always the c-th table
 * listed there.
 */
#include "results/result_file_protocol.h"

#include "platform/text/string_list.h"

#include <QComboBox>

namespace {

// The protocol's seven column tables in the order of a tube line.
template <typename P>
auto column_tables(P& prot)
{
    // This order fixes what each index of Result_Test::columns means, and the handoff writes tube
    // entries in the same order, so entries must not be reordered.
    return std::array{&prot.Col_Tube, &prot.Col_Sample, &prot.Col_Result, &prot.Col_Fam,
                      &prot.Col_Hex,  &prot.Col_Rox,    &prot.Col_Cy5};
}

} // namespace

QStringList selector_test_names(const QComboBox& selector)
{
    QStringList names;
    for (int i = 0; i < selector.count(); ++i)
        names << selector.itemText(i);
    return names;
}

std::vector<Result_Test> result_tests_of(const Protocol& prot, const QStringList& test_names)
{
    std::vector<Result_Test> tests;
    const auto columns = column_tables(prot);
    // Names past Max_Tests are dropped, and so are array slots past the name count: two names give
    // two tests even if the protocol holds more.
    for (int t = 0; t < test_names.size() && t < Max_Tests; ++t) {
        const auto i = size_t(t);
        Result_Test test;
        test.name = test_names[t];
        test.code = prot.Test_Code[i];
        test.limits = prot.Test_Lim[i];
        test.note = prot.Test_Note[i];
        test.norm = {prot.Test_Norm_Fam[i], prot.Test_Norm_Hex[i], prot.Test_Norm_Rox[i], prot.Test_Norm_Cy5[i]};
        test.max = {prot.Test_Max_Fam[i], prot.Test_Max_Hex[i], prot.Test_Max_Rox[i], prot.Test_Max_Cy5[i]};
        test.amount = prot.Test_Amount[i];
        test.background = prot.Test_Background[i];
        for (size_t c = 0; c < columns.size(); ++c)
            test.columns[c] = (*columns[c])[i];
        tests.push_back(test);
    }
    return tests;
}

Protocol protocol_of(const Result_File& file)
{
    Protocol prot;
    const auto columns = column_tables(prot);
    QStringList names;
    // File tests past Max_Tests are ignored, so the name list built here stays as long as the
    // filled array slots.
    for (size_t i = 0; i < file.tests.size() && i < size_t(Max_Tests); ++i) {
        const Result_Test& test = file.tests[i];
        names << test.name;
        prot.Test_Code[i] = test.code;
        prot.Test_Lim[i] = test.limits;
        prot.Test_Note[i] = test.note;
        prot.Test_Norm_Fam[i] = test.norm[0];
        prot.Test_Norm_Hex[i] = test.norm[1];
        prot.Test_Norm_Rox[i] = test.norm[2];
        prot.Test_Norm_Cy5[i] = test.norm[3];
        prot.Test_Max_Fam[i] = test.max[0];
        prot.Test_Max_Hex[i] = test.max[1];
        prot.Test_Max_Rox[i] = test.max[2];
        prot.Test_Max_Cy5[i] = test.max[3];
        prot.Test_Amount[i] = test.amount;
        prot.Test_Background[i] = test.background;
        for (size_t c = 0; c < columns.size(); ++c)
            (*columns[c])[i] = test.columns[c];
    }
    prot.Protocol_Tests = list_text(names);
    return prot;
}
