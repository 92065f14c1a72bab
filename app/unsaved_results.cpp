#include "app/unsaved_results.h"

#include "app/language_message.h"
#include "app/main_globals.h"

bool has_unsaved_results()
{
    return Protocol_Created && Meas_Complete && !Res_Saved;
}

int Ask_Save_Unsaved_Results()
{
    return Show_In_Language(
        {"Вы не сохранили результаты детекции. Сохранить существующий протокол?", "Внимание",
         MB_YESNOCANCEL | MB_ICONQUESTION},
        {"Current protocol is not saved. Save?", Dlg_Type::Warning, mbYes | mbNo | mbCancel});
}
