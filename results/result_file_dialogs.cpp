/*
 * Builds the requests for the result file Save and Open dialogs, both filtered to .zun files. It
 * also picks the folder a save starts in: the one paired with the operator in two parallel lists
 * of operators and folders.
 */
#include "results/result_file_dialogs.h"

#include "app/result_folder.h"
#include "platform/text/date_time_format.h"

#include <QDir>

namespace {

QString result_filter(bool english)
{
    return english ? "File result (*.zun)" : "Файл результатов (*.zun)";
}

} // namespace

QString operator_result_folder(const QStringList& operators, const QStringList& dirs, const QString& operator_name,
                               const QString& program_folder)
{
    const qsizetype index = operators.indexOf(operator_name);
    // An operator missing from the list, or paired with no folder at that index or with an empty
    // one, starts in the home folder.
    const QString folder = index >= 0 && index < dirs.size() ? dirs[index] : QString();
    return folder.isEmpty() ? QDir::homePath() : folder_path(folder, program_folder);
}

File_Dialog_Request save_result_request(bool english, const QString& protocol_number, const QString& folder,
                                        const QDateTime& now, const QLocale& desktop)
{
    // The proposed name is the label and the trimmed protocol number, followed by the date written
    // with that pattern.
    const QString name = QString(english ? "Protocol №" : "Протокол №") + protocol_number.trimmed()
                       + format_date_time(u"  dmmmyyyy", now, desktop);
    return {english ? "Save result" : "Сохранение результатов", result_filter(english), "zun", folder, name};
}

File_Dialog_Request open_result_request(bool english)
{
    return {english ? "Open existinging file" : "Открыть существующий файл", result_filter(english), "", ""};
}
