#pragma once
// State that the whole program shares through the main window. Every string
// starts empty and every number, flag and colour at 0 until the settings file
// is read.
#include "app/global_data.h"
#include "app/protocol.h"

#include <QStringList>

#include <array>
#include <cstdio>
#include <cstdint>

class TMain_Form;

constexpr int Max_Operator_Entries = 100;  // entries of the operators' list file

inline TMain_Form* Main_Form = nullptr;

inline Protocol Prot;
inline Global_Data Settings_Saved;

// Settings values, saved in the settings file.
inline uint8_t Num_Background = 0;
inline uint8_t Num_Separate = 0;
inline uint8_t Id_By_Number = 0;
inline int32_t Offset = 0;
inline float Coef_fam = 0;
inline float Coef_hex = 0;
inline int32_t Fon_fam = 0;
inline int32_t Fon_hex = 0;
inline float Offset_Fam = 0;
inline float Offset_Hex = 0;
inline int32_t Err_fon = 0;
inline uint8_t Enable_Multiplex = 0;
inline uint8_t Disable_BK = 0;
inline std::array<TColor, Result_Color_Count> Result_Colors{};
inline int32_t Language = 0;  // 0 Russian; messages take any other value as English
inline QStringList Channel_Types;

// State flags (1 = set).
inline uint8_t Protocol_Created = 0;
inline uint8_t From_File = 0;
inline uint8_t Meas_Complete = 0;
inline uint8_t Res_Saved = 0;
inline uint8_t Protocol_Dat_Changed = 0;

inline QString App_Dir;  // the program's folder, set at start-up; with its trailing separator
inline QString Set_Ini_Path;
inline QString Protocol_Dat_Path;
inline std::array<QString, Max_Operator_Entries> Protocol_Dat_Lines;
inline QString Protocol_Number;
inline QString Protocol_Info;
inline QString Open_FileName;
inline int32_t Com_Port = -1;
inline uint8_t Device_Found = 0;
inline uint8_t Decimal_Point = 0;
inline QStringList Com_List;
inline std::FILE* Log_File = nullptr;

inline std::array<uint8_t, 4> Grid_Click_Flags{};

// Geometry of the main window as designed, taken by its constructor.
inline int32_t Main_Grid_Width = 0;
inline int32_t Main_Grid_Height = 0;
inline int32_t Main_Grid_Bottom = 0;
inline int32_t Norm_Label_Gap = 0;
inline int32_t Main_Chart_Height = 0;
inline int32_t Main_Grid_Rows = 0;
inline int32_t Result_Col_Width = 0;

// The chart's tube axis for a grid scrolled to its top, kept by the resize.
inline float Chart_Axis_Max = 11.5f;
inline float Chart_Axis_Min = 0.0f;
