/*
 * Holds a snapshot of the settings, each field starting at zero, empty or a zeroed colour.
 */
#pragma once
// The settings as read at start-up, kept to tell on close whether they changed.
#include "platform/widgets/tcolor.h"

#include <QString>

#include <array>
#include <cstdint>

// The enumerators index Result_Colors in this order; the count must equal the seven enumerators
// listed.
constexpr int Result_Color_Count = 7;
enum Result_Color {
    Color_Positive, Color_Negative, Color_Questionable, Color_Failed,
    Color_Background_Tube, Color_Specific, Color_Internal_Control,
};

struct Global_Data {
    QString Test;
    QString Operator;
    QString Dir;
    QString Lim;
    QString Lim_Def;
    QString Channel_Types;
    uint8_t Num_Background = 0;
    uint8_t Num_Separate = 0;
    int32_t Offset = 0;
    float Coef_fam = 0;
    float Coef_hex = 0;
    int32_t Fon_fam = 0;
    int32_t Fon_hex = 0;
    uint8_t Id_By_Number = 0;
    std::array<TColor, Result_Color_Count> Result_Colors{};
    QString Font_Result;
    QString Font_Application;
    float Offset_Fam = 0;
    float Offset_Hex = 0;
    int32_t Err_fon = 0;
    uint8_t Enable_Multiplex = 0;
    uint8_t Disable_BK = 0;
    int32_t Language = 0;
};
