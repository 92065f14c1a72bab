#pragma once
// The log file "Zuna.log" in the program's folder. Nothing is written to it;
// it is kept open while the program runs and moved aside when it grew large.
#include <QDateTime>
#include <QString>

#include <cstdio>

constexpr qint64 Log_Size_Limit = 1000000;

// Opens the log for appending; a log above the limit is first renamed to
// "LOG_" + the date and time + ".log" (never over an earlier one) and a new
// log begun. Returns nullptr when the log cannot be opened.
std::FILE* open_log_file(const QString& app_dir, const QDateTime& now);
