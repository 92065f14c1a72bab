#pragma once
// The settings file: length-prefixed Windows-1251 strings and fixed
// little-endian fields, in one order shared by reader and writer.
#include "app/global_data.h"

#include <QByteArray>

#include <optional>

QByteArray set_ini_bytes(const Global_Data& settings);

// Reads the fields in file order onto `start`. A field that is incomplete (a
// string length that is negative or longer than what is left, or a file that
// ends early) and every field after it keep their values from `start`. A file
// too short for even the first field counts as no settings at all.
std::optional<Global_Data> read_set_ini(const QByteArray& bytes, const Global_Data& start);
