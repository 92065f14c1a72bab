// The end of a measuring cycle and the threshold check: the cross-talk
// correction of the chart, the threshold arithmetic, the report file and
// the check window.
#include "platform/text/cp1251.h"
#include "platform/text/decimal_separator.h"
#include "service/check_form.h"
#include "service/cycle_evaluation.h"
#include "service/full_cycle.h"
#include "service/threshold_report.h"

#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QLineSeries>

#include <gtest/gtest.h>

namespace {

// Resets the shared state these tests change: the decimal separator override and the globals that
// the check window reads, so no test sees another's values.
class ThresholdCheck : public ::testing::Test {
protected:
    void TearDown() override
    {
        override_decimal_separator(std::nullopt);
        Check_Values = {};
        Check_Threshold = {};
    }
};

// Fills even indices with a and odd ones with b, so repeated(1010, 990) reads 1010, 990, 1010, …
// and its mean is 1000 when the size is even.
Position_Values repeated(double a, double b)
{
    Position_Values values{};
    for (size_t i = 0; i < values.size(); ++i)
        values[i] = i % 2 ? b : a;
    return values;
}

} // namespace

TEST_F(ThresholdCheck, ChartLosesDarkValuesAndCrossTalkByVersion)
{
    // Zero-initialised, so column 3 of every channel stays 0 and must still be 0 after the
    // correction.
    Bar_Table measured{};
    const std::array<double, 4> position1{9100, 3050, 6000, 300};
    const std::array<double, 4> position2{1, 9000, 50, 0};  // corrections below 0 stop at 0
    for (size_t k = 0; k < 4; ++k) {
        measured[k][1] = position1[k];
        measured[k][2] = position2[k];
    }
    const std::array<int64_t, 4> dark{100, 50, 0, 0};
    // Versions 4.4 and 3.4 share one result, 3.3 and 3.5 another, and 3.2 and the empty version
    // leave the chart as measured. For 4.4, channel 0 goes from 9100 to 8999 at position 1 and
    // from 1 to 0 at position 2.
    const struct {
        const char* version;
        std::array<double, 4> position1;
        std::array<double, 4> position2;
    } cases[] = {
        {"4.4", {8999, 2995, 5999, 298}, {0, 8950, 48, 0}},
        {"3.4", {8999, 2995, 5999, 298}, {0, 8950, 48, 0}},
        {"3.3", {8999, 2997, 6000, 300}, {0, 8950, 50, 0}},
        {"3.5", {8999, 2997, 6000, 300}, {0, 8950, 50, 0}},
        {"3.2", position1, position2},
        {"", position1, position2},
    };
    for (const auto& c : cases) {
        Bar_Table bars = measured;
        // Element 0 starts at 0 so the check below sees a known version replace it and the empty
        // version leave it.
        std::array<int64_t, 6> parameters{0, 3000, 3000, 3000, 3000, 3000};
        correct_cross_talk(bars, c.version, parameters, dark);
        for (size_t k = 0; k < 4; ++k) {
            EXPECT_EQ(bars[k][1], c.position1[k]) << c.version << " channel " << k;
            EXPECT_EQ(bars[k][2], c.position2[k]) << c.version << " channel " << k;
            EXPECT_EQ(bars[k][3], 0) << c.version;
        }
        EXPECT_EQ(parameters[0], *c.version ? 3000 : 0) << "a parameter of 0 divides by 3000";
    }
}

TEST_F(ThresholdCheck, ThresholdIsThreePooledDeviationsAboveTheBlankMean)
{
    Position_Values rising{}, squares{};
    for (size_t i = 0; i < 12; ++i) {
        rising[i] = double(i + 1);
        squares[i] = 100.0 + double(i * i);
    }
    // The expected sensitivities equal threshold × concentration over the reference mean, for
    // example 1044.3129 × 0.001 / 2000 ≈ 0.000522. In the second case that mean is 0, and the
    // expected value shows a divisor of 1.
    const struct {
        Position_Values blank, reference;
        double concentration, threshold, sensitivity;
        const char* text;
    } cases[] = {
        {repeated(1010, 990), repeated(2010, 1990), 0.001, 1044.3129367526, 0.0005221565, "0.0005"},
        {repeated(505, 495), Position_Values{}, 0.001, 515.6669890360, 0.5156669890, "0.5157"},  // mean below 1
        {Position_Values{}, repeated(0.5, 0.5), 0.002, 0, 0, "0.0000"},
        {rising, squares, 0.002, 130.4596708611, 0.0018353060, "0.0018"},
    };
    override_decimal_separator(u',');  // the check window's texts keep "."
    for (const auto& c : cases) {
        const Channel_Threshold found = channel_threshold(c.blank, c.reference, c.concentration);
        EXPECT_NEAR(found.threshold, c.threshold, 1e-9);
        EXPECT_NEAR(found.sensitivity, c.sensitivity, 1e-10);
        // Always four decimals with ".", even under the "," set above, and 0 gives "0.0000".
        EXPECT_EQ(sensitivity_text(found.sensitivity), c.text);
    }
}

TEST_F(ThresholdCheck, ReferencesByVersion)
{
    EXPECT_EQ(reference_channels("4.4"), 4);
    EXPECT_EQ(reference_channels("3.4"), 2);
    EXPECT_DOUBLE_EQ(reference_concentration("4.4"), 0.002);
    EXPECT_DOUBLE_EQ(reference_concentration("3.3"), 0.001);
    // Unlike sensitivity_text, concentration_text follows the decimal separator in force.
    override_decimal_separator(u',');
    EXPECT_EQ(concentration_text(0.002), "0,002");
    override_decimal_separator(u'.');
    EXPECT_EQ(concentration_text(0.001), "0.001");
}

// The bytes are CP1251 with CRLF line ends and no line end after the last value. Blanks around the
// cycle time and the values are trimmed, empty values leave nothing after "=", and the date is
// written in the locale's long form.
TEST_F(ThresholdCheck, ReportIsByteExact)
{
    Threshold_Report report;
    report.serial = "SN_0042";
    report.date = QDate(2024, 3, 5);
    report.cycle_seconds = " 37 ";
    report.values = {" 0.0012", "0.5157 ", "", ""};
    const QByteArray expected = to_cp1251(
        u"\r\nОпределение порогов чувствительности по каналам флуоресценции:\r\n"
        u"\r\n Прибор: SN_0042\r\n"
        u" Дата: 5 March 2024\r\n"
        u" Время цикла детекции: 37 сек.\r\n"
        u"\r\n"
        u"\r\n\tFam = 0.0012\r\n\tHex = 0.5157\r\n\tRox = \r\n\tCy5 = ");
    EXPECT_EQ(threshold_report_bytes(report, QLocale(QLocale::English)), expected);

    report.serial.clear();
    report.date = QDate(2024, 12, 25);
    // The text form uses "\n" alone, and an empty serial leaves nothing after the label.
    const QString text = threshold_report_text(report, QLocale(QLocale::English));
    EXPECT_TRUE(text.contains("\n\n Прибор: \n Дата: 25 December 2024\n"));
}

// Only a word holding "SN_" counts, so "SN00001" gives an empty serial, and a word's place in the
// reply does not matter.
TEST_F(ThresholdCheck, SerialIsTheWordHoldingSn)
{
    const struct {
        const char* reply;
        const char* serial;
    } cases[] = {
        {"ZUNA V3.3 SN_0042 7", "SN_0042"},
        {"V ZUNA V4.4 SN_0042 1", "SN_0042"},  // an echo does not shift it
        {"v SN_0042 3000 3000 3000 3000 3000 3000 0 0 0 0", "SN_0042"},
        {"ZUNA V4.4 SN00001 1", ""},
        {"\n\r", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(serial_in_reply(QString(c.reply)), c.serial) << c.reply;
    EXPECT_EQ(threshold_report_name("SN_0042"), "Threshold_SN_0042.dat");
    EXPECT_EQ(threshold_report_name(""), "Threshold_.dat");
    // Each "/" in a serial becomes "_", while dots stay, so the name cannot climb out of the
    // folder.
    EXPECT_EQ(threshold_report_name("SN_../../x"), "Threshold_SN_.._.._x.dat");
}

// Channel k's bars read 100·(k+1)+i and its threshold is 50·(k+1), so each chart below shows which
// channel it was drawn from.
TEST_F(ThresholdCheck, WindowGreysChannelsWithoutValueAndChartsTheChosenOne)
{
    for (size_t k = 0; k < 4; ++k) {
        for (size_t i = 0; i < 12; ++i)
            Check_Values[k][i] = double(100 * (k + 1) + i);
        Check_Threshold[k] = 50.0 * double(k + 1);
    }
    TForm_Check check(nullptr);
    check.fam_value->setText("0.0012");
    check.hex_value->setText("0.5157");
    check.rox_value->setText("0.0000");
    check.cy5_value->setText("x");
    check.Fluor_type->setCurrentIndex(2);
    // FormShow clears the texts "0.0000" and "x", greys their labels and sets the chosen channel
    // back to 0.
    check.FormShow();

    EXPECT_EQ(check.fam_value->text(), "0.0012");
    EXPECT_EQ(check.hex_value->text(), "0.5157");
    EXPECT_EQ(check.rox_value->text(), "");
    EXPECT_EQ(check.cy5_value->text(), "");
    EXPECT_TRUE(check.Label1->isEnabled());
    EXPECT_TRUE(check.Label2->isEnabled());
    EXPECT_FALSE(check.Label3->isEnabled());
    EXPECT_FALSE(check.Label4->isEnabled());
    EXPECT_EQ(check.Fluor_type->currentIndex(), 0);

    const struct {
        int channel;
        QColor color;
    } cases[] = {{0, Qt::blue}, {1, Qt::green}, {2, Qt::blue}, {3, Qt::blue}};
    for (const auto& c : cases) {
        check.Fluor_type->setCurrentIndex(c.channel);
        // Redraws the chart for the channel now chosen; green marks only channel 1 here.
        check.Fluor_typeCloseUp();
        const QList<QAbstractSeries*> series = check.Chart_Treshold->chart()->series();
        ASSERT_EQ(series.size(), 2);
        QBarSet* bars = static_cast<QBarSeries*>(series[0])->barSets().at(0);
        // Thirteen bars: position 0 is kept at 0 and positions 1 to 12 hold the channel's values.
        ASSERT_EQ(bars->count(), 13);
        EXPECT_EQ(bars->at(0), 0) << "position 0 lies outside the axis";
        for (int i = 1; i <= 12; ++i)
            EXPECT_EQ(bars->at(i), 100 * (c.channel + 1) + i - 1);
        EXPECT_EQ(bars->color(), c.color);
        const QList<QPointF> line = static_cast<QLineSeries*>(series[1])->points();
        // The threshold line spans the axis from 0.5 to 12.5 at the channel's threshold.
        EXPECT_EQ(line, QList<QPointF>({{0.5, 50.0 * (c.channel + 1)}, {12.5, 50.0 * (c.channel + 1)}}));
    }

    // Once greyed, a channel stays so while the window lives.
    check.rox_value->setText("0.3000");
    // The text set after greying is left as it is, but its label stays disabled.
    check.FormShow();
    EXPECT_EQ(check.rox_value->text(), "0.3000");
    EXPECT_FALSE(check.Label3->isEnabled());
}
