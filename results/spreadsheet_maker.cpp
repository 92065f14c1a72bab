#include "results/spreadsheet_maker.h"

#include <QProcess>
#include <QStandardPaths>

namespace {

// A native build, or the Windows program run through a registered
// binary-format handler.
QStringList program_names()
{
    const QString name = Spreadsheet_Maker_Name;
    return {name, name + ".exe"};
}

// An empty list of folders searches the PATH.
QString executable_in(const QStringList& folders)
{
    for (const QString& name : program_names()) {
        const QString path = QStandardPaths::findExecutable(name, folders);
        if (!path.isEmpty())
            return path;
    }
    return {};
}

QString spreadsheet_maker_path(const QString& program_folder)
{
    const QString path = program_folder.isEmpty() ? QString() : executable_in({program_folder});
    return path.isEmpty() ? executable_in({}) : path;
}

} // namespace

bool start_spreadsheet_maker(const QString& program_folder, const QString& working_folder)
{
    const QString path = spreadsheet_maker_path(program_folder);
    return !path.isEmpty() && QProcess::startDetached(path, {}, working_folder);
}
