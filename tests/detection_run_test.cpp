// The detection's arithmetic without a window: where each channel's reading
// belongs, the values, the marks, the percentages, the background tubes of a
// load and going back one load.
#include "run/detection_run.h"

#include <gtest/gtest.h>

namespace {

const std::array<int64_t, 4> No_Dark{};

// The reading of each channel given as the pair (reading, 0).
std::array<int64_t, 8> readings(int64_t fam, int64_t hex, int64_t rox = 0, int64_t cy5 = 0)
{
    return {fam, 0, hex, 0, rox, 0, cy5, 0};
}

Protocol tests_of(std::initializer_list<std::array<int, 3>> amount_background_code)
{
    Protocol p;
    size_t t = 0;
    for (const auto& [amount, background, code] : amount_background_code) {
        p.Test_Amount[t] = amount;
        p.Test_Background[t] = background;
        p.Test_Code[t] = code;
        ++t;
    }
    return p;
}

} // namespace

TEST(DetectionRun, EachChannelsReadingBelongsToTheTubeUnderItsHead)
{
    const struct {
        const char* version;
        int step;
        std::array<int, 4> position;  // Fam, Hex, Rox, Cy5
    } cases[] = {
        {"4.4", 1, {1, 4, 7, 10}},
        {"4.4", 9, {9, 12, 3, 6}},
        {"4.4", 10, {10, 1, 4, 7}},
        {"3.3", 6, {6, 12, 0, 0}},
        {"3.3", 7, {7, 1, 0, 0}},
        {"", 12, {12, 6, 0, 0}},
    };
    for (const auto& c : cases) {
        const Measured_Step m = measured_step(readings(1, 2, 3, 4), c.step, c.version, {}, No_Dark);
        EXPECT_EQ(m.position, c.position) << c.version << " step " << c.step;
        EXPECT_EQ(m.channels, QString(c.version) == "4.4" ? 4 : 2);
    }
}

TEST(DetectionRun, ReadingsBecomeChannelValues)
{
    // Amplitudes in floating point: 46341 squared overflows 32 bits, and
    // readings come in 64.
    EXPECT_EQ(channel_amplitude(3, 4, 1, 0), 5);
    EXPECT_EQ(channel_amplitude(46341, 0, 1, 0), 46341);
    EXPECT_EQ(channel_amplitude(-30000, 40000, 1, 0), 50000);
    EXPECT_EQ(channel_amplitude(5'000'000'000, 0, 1, 0), 5'000'000'000);
    EXPECT_EQ(channel_amplitude(3, 4, 1.5f, 0.9f), 8);     // 8.4, truncated
    EXPECT_EQ(channel_amplitude(0, 0, 1, -2.5f), -2);      // toward zero
    EXPECT_EQ(channel_amplitude(INT64_MAX, INT64_MAX, 1e30f, 0), INT64_MAX);

    // Fam has its own gain and offset; Hex, Rox and Cy5 share Hex's.
    const Channel_Gains gains{2, 3, 1, 10};
    const std::array<int64_t, 4> dark{5, 6, 7, 8};
    const struct {
        const char* version;
        std::array<int64_t, 8> numbers;
        std::array<int64_t, 4> value;
    } cases[] = {
        {"4.4", readings(100, 100, 100, 1), {196, 304, 303, 5}},  // 201-5, 310-6, 310-7, 13-8
        {"4.4", readings(1, 0, 0, 0), {0, 4, 3, 2}},             // below its dark value: 0
        {"3.3", readings(100, 100), {196, 304, 0, 0}},
        {"3.4", readings(1, 0), {0, 4, 0, 0}},
        {"3.5", readings(100, 100), {201, 310, 0, 0}},            // no dark values subtracted
        {"3.2", readings(100, 100, 100, 100), {201, 310, 0, 0}},  // two channels only
    };
    for (const auto& c : cases)
        EXPECT_EQ(measured_step(c.numbers, 1, c.version, gains, dark).value, c.value) << c.version;
    EXPECT_EQ(measured_step(readings(INT64_MAX, 0), 1, "4.4", {}, {-5, 0, 0, 0}).value[0], INT64_MAX);
}

TEST(DetectionRun, PercentagesOfTheLoadAndTheProtocol)
{
    const struct {
        int step, load, total;
        Run_Percentages expected;
    } cases[] = {
        {1, 0, 5, {10, 8, 8}},     // a protocol under twelve tubes counts as twelve
        {12, 0, 5, {120, 100, 100}},
        {6, 2, 30, {60, 100, 50}},  // the thirtieth tube
        {12, 2, 30, {120, 120, 100}},
        {1, 1, 96, {10, 13, 8}},
    };
    for (const auto& c : cases) {
        const Run_Percentages p = percentages_at(c.step, c.load, c.total);
        EXPECT_EQ(p.cycle, c.expected.cycle);
        EXPECT_EQ(p.protocol, c.expected.protocol) << c.step << " " << c.load << " " << c.total;
        EXPECT_EQ(p.load, c.expected.load);
    }
}

TEST(DetectionRun, LoadLabelsAndTheTableRowsInView)
{
    const struct {
        const char* label;
        const char* argument;
    } labels[] = {{"3/2", "3"}, {"12", "12"}, {"105", "10"}, {"1/1", "1"}, {"12/3", "12"}, {"  7 ", "7"}, {"", ""}};
    for (const auto& l : labels)
        EXPECT_EQ(t_argument(l.label), l.argument) << l.label;

    EXPECT_EQ(load_rows(0, 5).first, 1);
    EXPECT_EQ(load_rows(0, 5).last, 5);
    EXPECT_EQ(load_rows(2, 30).first, 25);
    EXPECT_EQ(load_rows(2, 30).last, 30);
    EXPECT_EQ(load_rows(1, 30).last, 24);

    EXPECT_EQ(load_top_row(12, 0, 5), 1);
    EXPECT_EQ(load_top_row(30, 1, 12), 13);
    EXPECT_EQ(load_top_row(30, 2, 12), 19);  // the last rows fill the view
}

TEST(DetectionRun, ChannelsInUseFollowTheTestAndTheInstrument)
{
    const Protocol p = tests_of({{3, 1, 0xA4}, {2, 1, 0x00}});
    EXPECT_TRUE(channel_in_use(p, 2, 0, 1, "3.3"));
    EXPECT_TRUE(channel_in_use(p, 2, 1, 3, "3.3"));
    EXPECT_FALSE(channel_in_use(p, 2, 2, 3, "4.4"));  // 0xA4: Rox not used
    EXPECT_FALSE(channel_in_use(p, 2, 2, 4, "3.3"));  // a two-channel instrument has no Rox
    EXPECT_TRUE(channel_in_use(p, 2, 3, 4, "4.4"));
    EXPECT_TRUE(channel_in_use(p, 2, 3, 6, "3.3"));   // a row of no test
    EXPECT_EQ(test_of_row(p, 2, 3), 0);
    EXPECT_EQ(test_of_row(p, 2, 4), 1);
    EXPECT_EQ(test_of_row(p, 2, 6), -1);
}

TEST(DetectionRun, BackgroundTubesAreTakenLoadByLoad)
{
    // A: rows 1-10, background 10; B: rows 11-15, background 12-15 across
    // the first two loads; C: rows 16-30, background 21-30.
    const Protocol p = tests_of({{10, 1, 0xA4}, {5, 4, 0xA4}, {15, 10, 0xA4}});
    const auto first = background_takes(p, 3, 1, 30);
    ASSERT_EQ(first.size(), 2u);
    EXPECT_TRUE(first[0].clear);
    EXPECT_EQ(first[0].first_row, 10);
    EXPECT_EQ(first[0].last_row, 10);
    EXPECT_TRUE(first[1].clear);
    EXPECT_EQ(first[1].first_row, 12);
    EXPECT_EQ(first[1].last_row, 12);

    const auto second = background_takes(p, 3, 2, 30);
    ASSERT_EQ(second.size(), 2u);
    EXPECT_FALSE(second[0].clear);  // B's go on from the first load
    EXPECT_EQ(second[0].first_row, 13);
    EXPECT_EQ(second[0].last_row, 15);
    EXPECT_TRUE(second[1].clear);
    EXPECT_EQ(second[1].first_row, 21);
    EXPECT_EQ(second[1].last_row, 24);

    const auto third = background_takes(p, 3, 3, 30);
    ASSERT_EQ(third.size(), 1u);
    EXPECT_FALSE(third[0].clear);
    EXPECT_EQ(third[0].first_row, 25);
    EXPECT_EQ(third[0].last_row, 30);
}

TEST(DetectionRun, BackgroundSpreadIsCheckedInBothChannels)
{
    const struct {
        QStringList fam, hex;
        int err_fon;
        bool ok;
    } cases[] = {
        {{"100", "95"}, {"50", "50"}, 10, true},   // 5 percent
        {{"100", "80"}, {"50", "50"}, 10, false},  // 20 percent
        {{"100", "80"}, {"50", "50"}, 20, true},
        {{"100", "100"}, {"50", "40"}, 10, false},
        {{"0", "0"}, {"50", "50"}, 100, false},    // no signal at all
        {{"100", "100"}, {"0", "0"}, 100, false},
        {{"100"}, {"0"}, 0, true},                 // one tube: nothing to compare
        {{"100", ""}, {"50", "50"}, 50, false},    // a tube without a reading
    };
    for (const auto& c : cases)
        EXPECT_EQ(background_spread_ok(c.fam, c.hex, c.err_fon), c.ok) << c.fam.join(",").toStdString();
}

TEST(DetectionRun, StepsCountLoadsUntilEveryTubeIsMeasured)
{
    Detection_Run run(30);
    int loads_started = 0;
    for (int reading = 1; reading <= 36; ++reading) {
        if (run.Begin_Step())
            ++loads_started;
        EXPECT_EQ(run.All_Measured(), false) << reading;
        run.End_Step();
        EXPECT_EQ(run.All_Measured(), reading == 36) << reading;
    }
    EXPECT_EQ(loads_started, 3);
    EXPECT_EQ(run.Load_Index, 3);
    EXPECT_EQ(run.Step_Num, 13);

    Detection_Run third(30);
    third.Load_Index = 2;
    EXPECT_EQ(third.Row_At(6), 30);
    EXPECT_EQ(third.Row_At(7), 0);  // measured, but no tube of the protocol
}

TEST(DetectionRun, EmptyMarksCoverEveryTubeOfTheProtocolAndNoMore)
{
    const int biggest = Max_Tests * 500;  // thirty rows of 500 tubes
    Detection_Run run(biggest);
    run.Set_Empty(biggest, 3, true);
    run.Set_Empty(biggest + 1, 0, true);
    run.Set_Empty(0, 0, true);
    EXPECT_TRUE(run.Empty(biggest, 3));
    EXPECT_TRUE(run.Any_Empty(biggest));
    EXPECT_FALSE(run.Empty(biggest + 1, 0));
    EXPECT_FALSE(run.Any_Empty(0));

    Detection_Run small(5);
    small.Set_Empty(6, 0, true);
    small.Clear_Empty(12);  // the simulated readings clear twelve rows
    EXPECT_FALSE(small.Any_Empty(6));
}

TEST(DetectionRun, AMissingTubeIsOneWhoseChannelsInUseAllReadEmpty)
{
    Detection_Run run(14);
    run.Load_Index = 2;
    const auto in_use = [](int channel, int row) { return row != 13 && channel < 2; };
    EXPECT_FALSE(run.Missing_Tube(in_use));
    run.Set_Empty(13, 0, true);  // a tube no channel reads is never missing
    run.Set_Empty(13, 1, true);
    run.Set_Empty(14, 0, true);
    EXPECT_FALSE(run.Missing_Tube(in_use));
    run.Set_Empty(14, 1, true);
    EXPECT_EQ(run.Missing_Tube(in_use), 2);
    run.Set_Empty(1, 0, true);  // an earlier load does not count
    run.Set_Empty(1, 1, true);
    EXPECT_EQ(run.Missing_Tube(in_use), 2);
}

TEST(DetectionRun, BackRepeatsTheLoadBefore)
{
    Detection_Run run(30);
    run.Load_Index = 2;
    run.Step_Num = 13;
    for (int row : {13, 24, 25})
        run.Set_Empty(row, 1, true);

    auto rows = run.Back();
    ASSERT_TRUE(rows);
    EXPECT_EQ(run.Load_Index, 1);
    EXPECT_EQ(rows->first, 13);
    EXPECT_EQ(rows->last, 24);
    EXPECT_EQ(run.Back_Progress(), (12 + 13) * 100 / 30);
    EXPECT_FALSE(run.Any_Empty(13));
    EXPECT_FALSE(run.Any_Empty(24));
    EXPECT_TRUE(run.Any_Empty(25));

    rows = run.Back();
    ASSERT_TRUE(rows);
    EXPECT_EQ(run.Load_Index, 0);
    EXPECT_EQ(rows->first, 1);
    EXPECT_EQ(rows->last, 12);
    EXPECT_FALSE(run.Back());
    EXPECT_EQ(run.Load_Index, 0);
}
