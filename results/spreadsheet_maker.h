#pragma once
// The separate program that turns "result.bin" into a spreadsheet. It reads
// the file from its working directory.
#include <QString>

inline constexpr char Spreadsheet_Maker_Name[] = "Create_Excel";

// Starts the program, found in `program_folder` or else on the PATH, in
// `working_folder`, without waiting for it. False when it is found nowhere
// or cannot be started. The current directory is not searched: an
// executable placed there by someone else must not run.
bool start_spreadsheet_maker(const QString& program_folder, const QString& working_folder);
