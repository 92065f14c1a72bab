/*
 * Builds the fixed 334 by 65 device-test dialog: a centred wait line over a 302-pixel progress bar
 * that shows no text, plus two timers of 200 and 500 milliseconds.
 */
#include "forms/testing_form_design.h"

#include "forms/design_controls.h"
#include "platform/widgets/caption_fit.h"

void Testing_Form_Design::Setup_Design(QDialog* form)
{
    form->setObjectName("TForm_Testing");
    setup_fixed_dialog(form, "Тестирование прибора...", {334, 65}, design_font(true));

    Label1 = as_caption(new QLabel("Ждите!  Идёт тестирование прибора!", form));
    Label1->setGeometry(16, 10, 302, 17);
    Label1->setAlignment(Qt::AlignCenter);

    ProgressBar = new QProgressBar(form);
    ProgressBar->setGeometry(16, 36, 302, 16);
    ProgressBar->setRange(0, 430);
    ProgressBar->setValue(0);
    ProgressBar->setTextVisible(false);

    Timer_start = precise_timer(form, 200);
    Timer_CloseForm = precise_timer(form, 500);
}
