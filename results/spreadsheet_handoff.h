#pragma once
// "result.bin", the protocol handed to the separate spreadsheet maker:
// little-endian, no header, no end mark. A text is an int32 of its length
// plus one, its Windows-1251 bytes and a zero byte; numbers are int32 and
// float32 as held in memory.
#include "results/result_file.h"

#include <QByteArray>
#include <QString>

#include <vector>

inline constexpr char Spreadsheet_Handoff_Name[] = "result.bin";

// Title, protocol number, operator, the test count and the test names (each
// followed by CR LF), then per test its eight limits, note, four
// normalisation and four maximum values, tube count and per tube the seven
// column entries (through Get_Line).
QByteArray spreadsheet_handoff_bytes(const QString& title, const QString& protocol_number,
                                     const QString& operator_name, const std::vector<Result_Test>& tests);
