#pragma once
// The open protocol with its tests and results.
#include <QString>

#include <array>
#include <cstdint>

constexpr int Max_Tests = 30;   // a protocol holds at most this many tests
constexpr int Limits_Per_Test = 8;

template <typename T>
using Per_Test = std::array<T, Max_Tests>;

struct Protocol {
    QString Protocol_Tests;       // test names, each line ended by CR LF
    Per_Test<QString> Col_Tube;   // per test: one line per tube, CR LF ended
    Per_Test<QString> Col_Sample;
    Per_Test<QString> Col_Result;
    Per_Test<QString> Col_Fam;
    Per_Test<QString> Col_Hex;
    Per_Test<QString> Col_Rox;
    Per_Test<QString> Col_Cy5;
    Per_Test<QString> Test_Note;
    Per_Test<int32_t> Test_Amount{};      // tubes, background tubes included
    Per_Test<int32_t> Test_Background{};  // the last tubes of the test
    Per_Test<float> Test_Norm_Fam{};
    Per_Test<float> Test_Norm_Hex{};
    Per_Test<float> Test_Norm_Rox{};
    Per_Test<float> Test_Norm_Cy5{};
    Per_Test<std::array<float, Limits_Per_Test>> Test_Lim{};  // 2k low, 2k+1 high of channel k
    Per_Test<float> Test_Max_Fam{};
    Per_Test<float> Test_Max_Hex{};
    Per_Test<float> Test_Max_Rox{};
    Per_Test<float> Test_Max_Cy5{};
    Per_Test<int32_t> Test_Code{};  // channel word
};

// True for an index that may address a per-test table.
constexpr bool is_test_index(int index)
{
    return index >= 0 && index < Max_Tests;
}
