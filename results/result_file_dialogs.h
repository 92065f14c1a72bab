#pragma once
// What the save and open dialogs of result files show.
#include "platform/widgets/message_boxes.h"

#include <QDateTime>
#include <QLocale>
#include <QStringList>

// The operator's result folder (the entry of `dirs` beside the operator's
// exact name in `operators`; a relative one in `program_folder`), or the
// home folder when the operator has none.
QString operator_result_folder(const QStringList& operators, const QStringList& dirs, const QString& operator_name,
                               const QString& program_folder);

// Proposes "Протокол №<number>  <d><mmm><yyyy>" (English: "Protocol №...")
// in `folder`, the month as `desktop` abbreviates it. A name without an
// extension gets ".zun", where Open and the command line look for result files.
File_Dialog_Request save_result_request(bool english, const QString& protocol_number, const QString& folder,
                                        const QDateTime& now, const QLocale& desktop = QLocale::system());

File_Dialog_Request open_result_request(bool english);
