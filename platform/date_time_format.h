#pragma once
// The class library's date and time patterns, as the status-bar clock
// (" d mmmm yyyy,  h:nn:ss") and the log file's archive name use them.
#include <QDateTime>
#include <QLocale>
#include <QString>
#include <QStringView>

// Specifiers, in either case; a run of one letter is one specifier:
//   d, dd+      day without / with leading zero
//   m, mm       month without / with leading zero
//   mmm         short month name, mmmm+ full month name (standalone form)
//   y, yy       two-digit year; yyy+ four-digit year
//   h, hh+      hour; n, nn+ minute; s, ss+ second (without / with zero)
// An "m" run after an "h" run, with no letter in between, is the minute
// ("hh:mm" as "nn"). Every other character is copied as it is.
QString format_date_time(QStringView pattern, const QDateTime& when,
                         const QLocale& locale = QLocale::system());
