#pragma once
// The judgement the result grid shows in a channel cell, worked out again at
// every paint from the value, the test's limits and channel roles. Nothing of
// it is stored.
#include "app/protocol.h"

#include <QString>

#include <array>
#include <optional>

enum class Grid_Word { Positive, Negative, Questionable, Failure, Background };

// Channel `channel` of tube `row` (from 1) of test `test`; `row_texts` are the
// tube's four channel texts. Nothing when the cell's own text is empty or not
// a number. Limits are compared in single precision, as the hand-over of a
// detection does, so a value equal to its limit does not exceed it.
std::optional<Grid_Word> judge_channel_cell(const Protocol& prot, int test, int row, int channel,
                                            const std::array<QString, 4>& row_texts);

// What a channel cell shows: the judgement word or the value with two
// decimals, in the colour of the judgement (none: the grid's own colour, for
// a text that is no number, which is shown as it stands).
struct Shown_Channel_Cell {
    QString text;
    std::optional<int> color;  // an index into Result_Colors
};
Shown_Channel_Cell shown_channel_cell(const Protocol& prot, int test, int row, int channel,
                                      const std::array<QString, 4>& row_texts, bool show_words, int language);

// "+", "-", "?", and the failure and background words of the language.
QString grid_word_text(Grid_Word word, int language);

// The result colour that shows a word (an index into Result_Colors).
int grid_word_color(Grid_Word word);

// A stored result word in the interface language: "failure"/"нд" and
// "background"/"фон" are stored in either language.
QString result_in_language(const QString& result, int language);

// The word a result text stands for, if it is one of the five.
std::optional<Grid_Word> result_word(const QString& result, int language);
