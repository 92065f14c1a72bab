#include "platform/text/date_time_format.h"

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
    EXPECT_EQ(format_date_time(u"  dmmmyyyy", at(2026, 12, 13, 12, 0, 0), russian),
              QStringLiteral("  13дек2026"));
}

// A short month name never ends in a dot, so that a name proposed with it
// ("Протокол №0  13дек2026") has no extension of its own and takes ".zun".
TEST(DateTimeFormat, ShortMonthNamesHaveNoClosingDot)
{
    for (const QLocale::Language language : {QLocale::Russian, QLocale::Ukrainian, QLocale::Belarusian,
                                             QLocale::English, QLocale::French, QLocale::German}) {
        const QLocale desktop(language);
        for (int month = 1; month <= 12; ++month) {
            const QString name = format_date_time(u"mmm", at(2026, month, 1, 0, 0, 0), desktop);
            EXPECT_FALSE(name.isEmpty() || name.contains(u'.')) << desktop.name().toStdString() << ' ' << month;
        }
    }
}

// Month names the files' code page cannot hold give way to English, on the
// clock as in every file that takes a date; those it holds stay.
TEST(DateTimeFormat, MonthNamesTheFilesCannotHoldAreEnglish)
{
    const QDateTime december = at(2026, 12, 13, 9, 5, 0);
    const struct {
        const char* desktop;
        QString full;
        QString abbreviated;
    } cases[] = {
        {"ru_RU", "декабрь", "дек"}, {"uk_UA", "грудень", "гру"},   {"be_BY", "снежань", "сне"},
        {"en_US", "December", "Dec"}, {"C", "December", "Dec"},     {"fr_FR", "December", "Dec"},
        {"de_DE", "December", "Dec"}, {"he_IL", "December", "Dec"}, {"ar_SA", "December", "Dec"},
        {"fa_IR", "December", "Dec"},
    };
    for (const auto& c : cases) {
        const QLocale desktop(c.desktop);
        EXPECT_EQ(format_date_time(u" d mmmm yyyy, h:nn", december, desktop), " 13 " + c.full + " 2026, 9:05")
            << c.desktop;
        EXPECT_EQ(format_date_time(u"dmmmyyyy", december, desktop), "13" + c.abbreviated + "2026") << c.desktop;
    }
}
