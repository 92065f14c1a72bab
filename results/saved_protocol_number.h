#pragma once
// After a save the operators' list remembers the operator's last protocol
// number, so that the next protocol can be numbered on.
#include "app/protocol_dat.h"

// Replaces the entry whose first word is the operator's name (letter case
// counts), looking no further than the first empty entry, or else fills that
// empty entry, with the name, a blank and the number. False, with nothing
// changed, when every entry belongs to another operator.
bool record_protocol_number(Protocol_Dat_Entries& entries, const QString& operator_name, const QString& number);
