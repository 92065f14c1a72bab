#pragma once
// An edit field with this validator refuses typed or pasted text that could
// not be kept in a Windows-1251 line (a pasted line break, for instance,
// would split one name into two lines of a list file).
#include "platform/text/cp1251.h"

#include <QValidator>

class Storable_Text_Validator : public QValidator {
public:
    using QValidator::QValidator;

    State validate(QString& input, int&) const override
    {
        return is_storable_text(input) ? Acceptable : Invalid;
    }
};
