#pragma once
// The operators' list: one line per operator, "name number", the number being
// that operator's last saved protocol.
#include "app/main_globals.h"

#include <QByteArray>
#include <QStringList>

using Protocol_Dat_Entries = std::array<QString, Max_Operator_Entries>;

// At most 100 entries and 79 characters an entry (the rest of a longer line
// is skipped). A file ending with a line end stores one empty entry after the
// last line, which ends the list as any empty entry does.
Protocol_Dat_Entries read_protocol_dat(const QByteArray& bytes);

// The entries up to the first empty one, each followed by CR LF, keeping only
// those whose name (the entry's first word) is in `operators`, compared
// without regard to letter case.
QByteArray protocol_dat_bytes(const Protocol_Dat_Entries& entries, const QStringList& operators);
