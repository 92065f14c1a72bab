#pragma once
// "Data_imitation.txt": readings typed in by hand that stand in for the
// instrument's, one line per tube with the four channels' values (Fam, Hex,
// Rox, Cy5) as whole numbers.
#include <QByteArray>

#include <array>
#include <cstdint>
#include <vector>

using Imitated_Reading = std::array<int32_t, 4>;

// The readings of tubes 1 to `tubes` from the file's Windows-1251 bytes. A
// line is read as "%d %d %d %d": the values before the first that does not
// read are kept, the rest are 0, as are the tubes without a line.
std::vector<Imitated_Reading> imitation_readings(const QByteArray& bytes, int tubes);
