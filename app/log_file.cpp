/*
 * Opens the program log for appending, moving it aside first once it has grown past
 * Log_Size_Limit.
 */
#include "app/log_file.h"

#include "platform/text/date_time_format.h"
#include "platform/files/file_io.h"

#include <QFile>
#include <QFileInfo>

namespace {

// A name for the moved log that no earlier moved log has.
QString free_moved_name(const QString& app_dir, const QDateTime& now)
{
    const QString stem = app_dir + "LOG_" + format_date_time(u"d_mmmm_yyyy_h_nn_ss", now);
    QString name = stem + ".log";
    // Adds _2, _3 and so on to the stem until the name is free.
    for (int n = 2; QFileInfo::exists(name); ++n)
        name = stem + '_' + QString::number(n) + ".log";
    return name;
}

} // namespace

std::FILE* open_log_file(const QString& app_dir, const QDateTime& now)
{
    const QString path = app_dir + "Zuna.log";
    std::FILE* log = open_for_append(path);
    // The size is checked only after a successful open, so a failed open returns nullptr with no
    // rename; a log of exactly the limit is kept.
    if (!log || QFileInfo(path).size() <= Log_Size_Limit)
        return log;
    std::fclose(log);
    QFile::rename(path, free_moved_name(app_dir, now));
    return open_for_append(path);
}
