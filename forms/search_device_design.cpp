/*
 * Builds the fixed 330 by 60 wait window shown during the instrument search: a 16-pixel picture
 * centred in a small label on the left, with the wait text to its right.
 */
#include "forms/search_device_design.h"

#include "forms/main_form_design.h"
#include "platform/widgets/caption_fit.h"
#include "platform/widgets/pictures.h"

void Search_Device_Design::Setup_Design(QWidget* form)
{
    // A stay-on-top tool window without border icons.
    form->setWindowFlags(Qt::Tool | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    form->setWindowTitle("Поиск прибора");
    form->setFont(design_font(true));
    form->setFixedSize(330, 60);

    PaintBox_Search = new QLabel(form);
    PaintBox_Search->setGeometry(20, 19, 20, 22);
    PaintBox_Search->setAlignment(Qt::AlignCenter);
    PaintBox_Search->setPixmap(picture_icon(Picture::Diagnostics).pixmap(16, 16));

    Text_Wait = as_caption(new QLabel("Поиск прибора!  Ждите ...", form));
    Text_Wait->setGeometry(56, 21, 260, 18);
}
