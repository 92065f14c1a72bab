#pragma once
// Moves the live settings (the main window's lists and the settings globals)
// into and out of one record, as the settings file and the close check see them.
#include "app/global_data.h"
#include "app/settings_lists.h"

Global_Data current_settings(const Settings_Lists& lists);
void apply_settings(const Global_Data& settings, Settings_Lists& lists);

// Lists compare as texts, byte for byte; the float values as numbers.
bool settings_differ(const Global_Data& a, const Global_Data& b);
