/*
 * Builds the fixed 328 by 58 self-test window: a tool window with an empty title, one line of wait
 * text that starts as three dots, and two timers set to 300 and 1000 milliseconds.
 */
#include "forms/self_testing_design.h"

#include "forms/design_controls.h"
#include "platform/widgets/caption_fit.h"
#include "platform/widgets/window_title.h"

void Self_Testing_Design::Setup_Design(QDialog* form)
{
    form->setObjectName("TForm_SelfTesting");
    // An untitled tool window without border icons.
    form->setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    set_window_title(form, QString());
    form->setFixedSize(328, 58);
    form->setFont(design_font(true));

    Text_Wait = as_caption(new QLabel("...", form));
    Text_Wait->setGeometry(16, 20, 300, 18);

    Timer1 = precise_timer(form, 300);
    Timer_cmd = precise_timer(form, 1000);
}
