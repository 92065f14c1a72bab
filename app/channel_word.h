#pragma once
// A channel word gives each of the four channels a role in two bits,
// Fam in bits 0-1, Hex 2-3, Rox 4-5, Cy5 6-7.

enum Channel { Fam = 0, Hex = 1, Rox = 2, Cy5 = 3 };
constexpr int Channel_Count = 4;

enum class Channel_Role { Specific = 0, Internal_Control = 1, Not_Used = 2, Undefined = 3 };

// Fam specific, Hex internal control, Rox and Cy5 not used.
constexpr int Word_Fam_Specific = 0xA4;
// Fam internal control, Hex specific, Rox and Cy5 not used.
constexpr int Word_Hex_Specific = 0xA1;

constexpr Channel_Role channel_role(int word, int channel)
{
    return Channel_Role((word >> (2 * channel)) & 3);
}

constexpr int with_channel_role(int word, int channel, Channel_Role role)
{
    const int shift = 2 * channel;
    return (word & ~(3 << shift)) | (int(role) << shift);
}

static_assert(channel_role(Word_Fam_Specific, Fam) == Channel_Role::Specific);
static_assert(channel_role(Word_Fam_Specific, Hex) == Channel_Role::Internal_Control);
static_assert(channel_role(Word_Fam_Specific, Cy5) == Channel_Role::Not_Used);
static_assert(channel_role(Word_Hex_Specific, Fam) == Channel_Role::Internal_Control);
static_assert(with_channel_role(Word_Fam_Specific, Hex, Channel_Role::Specific) == 0xA0);
