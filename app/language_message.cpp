/*
 * Shows the Russian box or the English dialog according to the global Language, and returns the
 * shown one's answer.
 */
#include "app/language_message.h"

#include "app/main_globals.h"

int Show_In_Language(const Russian_Box& russian, const English_Dialog& english)
{
    if (Language == 0)
        return Application_MessageBox(russian.text, russian.caption, russian.flags);
    return MessageDlg(english.text, english.type, english.buttons, english.default_button);
}
