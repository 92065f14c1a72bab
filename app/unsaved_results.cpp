/*
 * Tells whether a finished measurement's protocol has unsaved results, and asks in Russian or
 * English whether to save them.
 */
#include "app/unsaved_results.h"

#include "app/language_message.h"
#include "app/main_form.h"
#include "app/main_globals.h"

bool has_unsaved_results()
{
    return Protocol_Created && Meas_Complete && !Res_Saved;
}

int Ask_Save_Unsaved_Results(const QString& russian_question)
{
    return Show_In_Language(
        {russian_question, "Внимание", MB_YESNOCANCEL | MB_ICONQUESTION},
        {"Current protocol is not saved. Save?", Dlg_Type::Warning, mbYes | mbNo | mbCancel});
}

bool TMain_Form::Settle_Unsaved_Results(const QString& russian_question)
{
    if (!has_unsaved_results())
        return true;
    const int answer = Ask_Save_Unsaved_Results(russian_question);
    if (answer == IDYES)
        Save_submenuClick();
    // True only when nothing is unsaved or the answer is No; Yes saves first and still returns
    // false, as Cancel does.
    return answer == IDNO;
}
