#include "platform/date_time_format.h"

#include <gtest/gtest.h>

namespace {

QDateTime at(int year, int month, int day, int hour, int minute, int second)
{
    return QDateTime(QDate(year, month, day), QTime(hour, minute, second));
}

}  // namespace

TEST(DateTimeFormat, PatternsInTheCLocale)
{
    const QDateTime march = at(2025, 3, 7, 8, 4, 2);
    const struct {
        QStringView pattern;
        QDateTime when;
        QStringView text;
    } cases[] = {
        {u" d mmmm yyyy,  h:nn:ss", at(2025, 1, 1, 0, 0, 0), u" 1 January 2025,  0:00:00"},
        {u" d mmmm yyyy,  h:nn:ss", at(2025, 12, 31, 23, 5, 9), u" 31 December 2025,  23:05:09"},
        {u"d_mmmm_yyyy_h_nn_ss", march, u"7_March_2025_8_04_02"},
        {u"dd.mm.yy hh:nn:ss", march, u"07.03.25 08:04:02"},
        {u"d.m.y mmm", march, u"7.3.25 Mar"},
        {u"D MMMM YYYY H:NN:SS", march, u"7 March 2025 8:04:02"},
        {u"hh:mm", march, u"08:04"},      // "m" after "h" is the minute
        {u"h-m", march, u"8-4"},          // also across other characters
        {u"h d m", march, u"8 7 3"},      // but not after another letter
        {u"[x] q", march, u"[x] q"},      // other letters stay as they are
        {u"yyyy", at(999, 1, 1, 0, 0, 0), u"0999"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(format_date_time(c.pattern, c.when, QLocale::c()), c.text.toString())
            << c.pattern.toString().toStdString();
}

TEST(DateTimeFormat, MonthNamesComeFromTheLocale)
{
    const QLocale russian(QLocale::Russian);
    EXPECT_EQ(format_date_time(u"d mmmm yyyy", at(2025, 1, 15, 12, 0, 0), russian),
              QStringLiteral("15 январь 2025"));
    EXPECT_EQ(format_date_time(u"mmm", at(2025, 1, 15, 12, 0, 0), russian),
              russian.standaloneMonthName(1, QLocale::ShortFormat));
}
