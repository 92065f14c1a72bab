#pragma once
// The settings lists of the main window. A test's record is spread over three
// parallel lists: its name (line i of Test), its eight limits (lines 8i..8i+7
// of Lim) and its channel word (line i of Channel_Types); an operator's folder
// is line i of Dir. A damaged settings file can leave them uneven, so every
// reader below falls back to a default instead of reading past the end.
#include "app/protocol.h"
#include "platform/text/string_list.h"

struct Settings_Lists {
    QStringList Operator;
    QStringList Dir;
    QStringList Test;
    QStringList Lim;
    QStringList Lim_Def;
    QStringList Font_Result;
    QStringList Font_Application;
};

inline QString test_limit_text(const QStringList& Lim, int test, int limit)
{
    return line_or(Lim, qsizetype(test) * Limits_Per_Test + limit, "0");
}

inline QString channel_word_text(const QStringList& Channel_Types, int test)
{
    return line_or(Channel_Types, test, "a4");
}

inline QString operator_folder(const QStringList& Dir, int operator_index)
{
    return line_or(Dir, operator_index, "");
}
