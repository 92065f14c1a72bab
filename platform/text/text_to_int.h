#pragma once
// StrToInt: an optionally signed decimal integer with blanks around it, in
// the 32-bit range; std::nullopt for anything else (no exception).
#include <QStringView>

#include <cstdint>
#include <optional>

std::optional<int32_t> text_to_int(QStringView text);
