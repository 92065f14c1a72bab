#include "run/imitation_readings.h"

#include <gtest/gtest.h>

TEST(ImitationReadings, FourWholeNumbersPerTubeAndZerosForWhatIsMissing)
{
    const QByteArray file = "1 2 3 4\r\n"
                            "  -5\t6 7 8 9\r\n"    // more than four: the rest is ignored
                            "10 x 30 40\r\n"      // the values after one that does not read are 0
                            "99999999999 1\r\n"   // out of range clamps as "%d" does
                            "\r\n"
                            "\xE0 1 2 3 4\r\n";   // a letter first: nothing reads
    const std::vector<Imitated_Reading> expected = {
        {1, 2, 3, 4}, {-5, 6, 7, 8}, {10, 0, 0, 0}, {INT32_MAX, 1, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0},
    };
    EXPECT_EQ(imitation_readings(file, 7), expected);
    EXPECT_EQ(imitation_readings(file, 1), std::vector<Imitated_Reading>({{1, 2, 3, 4}}));
    EXPECT_TRUE(imitation_readings(file, 0).empty());
    EXPECT_EQ(imitation_readings("", 2), std::vector<Imitated_Reading>(2));
}
