/*
 * Moves the live settings between the main window's lists, the settings globals and one
 * Global_Data record, and compares two such records. current_settings flattens each list into one
 * text with list_text and copies the globals. apply_settings does the reverse with list_from_text,
 * field for field in the same order. settings_differ checks the same fields, so a field copied by
 * the first two but left out of the comparison would never count as a change at close.
 */
#include "app/settings_state.h"

#include "app/main_globals.h"

Global_Data current_settings(const Settings_Lists& lists)
{
    Global_Data s;
    s.Test = list_text(lists.Test);
    s.Operator = list_text(lists.Operator);
    s.Dir = list_text(lists.Dir);
    s.Lim = list_text(lists.Lim);
    s.Lim_Def = list_text(lists.Lim_Def);
    // Channel_Types is read from the global list, not from lists, unlike the other list fields.
    s.Channel_Types = list_text(Channel_Types);
    s.Num_Background = Num_Background;
    s.Num_Separate = Num_Separate;
    s.Offset = Offset;
    s.Coef_fam = Coef_fam;
    s.Coef_hex = Coef_hex;
    s.Fon_fam = Fon_fam;
    s.Fon_hex = Fon_hex;
    s.Id_By_Number = Id_By_Number;
    // The colours are copied as one container, whatever its length.
    s.Result_Colors = Result_Colors;
    s.Font_Result = list_text(lists.Font_Result);
    s.Font_Application = list_text(lists.Font_Application);
    s.Offset_Fam = Offset_Fam;
    s.Offset_Hex = Offset_Hex;
    s.Err_fon = Err_fon;
    s.Enable_Multiplex = Enable_Multiplex;
    s.Disable_BK = Disable_BK;
    s.Language = Language;
    return s;
}

void apply_settings(const Global_Data& s, Settings_Lists& lists)
{
    // The lists passed in and the globals are overwritten with no check on their contents; an
    // empty text gives whatever list_from_text makes of it.
    lists.Test = list_from_text(s.Test);
    lists.Operator = list_from_text(s.Operator);
    lists.Dir = list_from_text(s.Dir);
    lists.Lim = list_from_text(s.Lim);
    lists.Lim_Def = list_from_text(s.Lim_Def);
    // The global Channel_Types is written here, not a member of lists.
    Channel_Types = list_from_text(s.Channel_Types);
    Num_Background = s.Num_Background;
    Num_Separate = s.Num_Separate;
    Offset = s.Offset;
    Coef_fam = s.Coef_fam;
    Coef_hex = s.Coef_hex;
    Fon_fam = s.Fon_fam;
    Fon_hex = s.Fon_hex;
    Id_By_Number = s.Id_By_Number;
    Result_Colors = s.Result_Colors;
    lists.Font_Result = list_from_text(s.Font_Result);
    lists.Font_Application = list_from_text(s.Font_Application);
    Offset_Fam = s.Offset_Fam;
    Offset_Hex = s.Offset_Hex;
    Err_fon = s.Err_fon;
    Enable_Multiplex = s.Enable_Multiplex;
    Disable_BK = s.Disable_BK;
    Language = s.Language;
}

bool settings_differ(const Global_Data& a, const Global_Data& b)
{
    // Both list texts and values compare with !=, so a record differs as soon as any single field
    // does; Result_Colors compares as a whole.
    return a.Test != b.Test || a.Operator != b.Operator || a.Dir != b.Dir || a.Lim != b.Lim
        || a.Channel_Types != b.Channel_Types || a.Lim_Def != b.Lim_Def
        || a.Num_Background != b.Num_Background || a.Num_Separate != b.Num_Separate
        || a.Offset != b.Offset || a.Coef_fam != b.Coef_fam || a.Coef_hex != b.Coef_hex
        || a.Fon_fam != b.Fon_fam || a.Fon_hex != b.Fon_hex || a.Id_By_Number != b.Id_By_Number
        || a.Result_Colors != b.Result_Colors || a.Font_Result != b.Font_Result
        || a.Font_Application != b.Font_Application || a.Offset_Fam != b.Offset_Fam
        || a.Offset_Hex != b.Offset_Hex || a.Err_fon != b.Err_fon
        || a.Enable_Multiplex != b.Enable_Multiplex || a.Disable_BK != b.Disable_BK
        || a.Language != b.Language;
}
