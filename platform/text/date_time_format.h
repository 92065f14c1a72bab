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
//   mmm         short month name without a closing dot ("дек", not "дек."),
//   mmmm+       full month name (standalone forms of the month names)
//   y, yy       two-digit year; yyy+ four-digit year
//   h, hh+      hour; n, nn+ minute; s, ss+ second (without / with zero)
// An "m" run after an "h" run, with no letter in between, is the minute
// ("hh:mm" as "nn"). Every other character is copied as it is. Month names
// come from month_names_locale(desktop).
QString format_date_time(QStringView pattern, const QDateTime& when,
                         const QLocale& desktop = QLocale::system());

// The desktop itself, unless one of its month names cannot be stored in the
// files' code page (French "décembre", German "März", Hebrew, Arabic): then
// English, on screen as in files, so that a saved date reads as the clock did.
QLocale month_names_locale(const QLocale& desktop);
