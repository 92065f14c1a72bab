/*
 * Updates the operators' protocol-number list in place. The first entry naming the operator, or
 * the first empty entry met before it, becomes the name, a blank and the number.
 */
#include "results/saved_protocol_number.h"

#include "platform/text/c_scan.h"

bool record_protocol_number(Protocol_Dat_Entries& entries, const QString& operator_name, const QString& number)
{
    for (QString& entry : entries) {
        QString name;
        int32_t last = 0;
        if (!entry.isEmpty()) {
            scan_word_int(entry, name, last);
            if (name != operator_name)
                continue;
        } else {
            name = operator_name;
        }
        entry = name + u' ' + number;
        return true;
    }
    return false;
}
