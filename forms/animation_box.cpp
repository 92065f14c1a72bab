/*
 * Draws the detection dialog's 60 x 60 carousel picture: the stored frame's image, then one
 * coloured dot per optical head. Setting the frame or the channel count stores the value and
 * schedules a repaint.
 */
#include "forms/animation_box.h"

#include "platform/widgets/pictures.h"

#include <QPainter>

namespace {

struct Head {
    QRect place;
    QColor color;
};

// Fam left, Hex top, Rox right, Cy5 bottom; a two-channel instrument has
// Fam left and Hex right.
const Head Four_Heads[] = {
    {{1, 25, 9, 9}, QColor(0, 0, 255)},
    {{25, 1, 9, 9}, QColor(0, 255, 0)},
    {{49, 25, 9, 9}, QColor(255, 128, 0)},
    {{25, 49, 9, 9}, QColor(255, 0, 255)},
};
const Head Two_Heads[] = {
    {{1, 25, 9, 9}, QColor(0, 0, 255)},
    {{49, 25, 9, 9}, QColor(0, 255, 0)},
};

} // namespace

Animation_Box::Animation_Box(QWidget* parent) : QWidget(parent), frame_(Detection_Frame_Rest)
{
    setFixedSize(60, 60);
}

void Animation_Box::Show_Frame(int frame)
{
    frame_ = frame;
    update();
}

void Animation_Box::Show_Channels(int channels)
{
    channels_ = channels;
    update();
}

void Animation_Box::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.drawImage(0, 0, detection_frame(frame_));
    p.setRenderHint(QPainter::Antialiasing);
    // Each head is a 9 x 9 disc in its colour, outlined in a darker shade; the lambda takes either
    // array whole.
    auto draw = [&p](const auto& heads) {
        for (const Head& h : heads) {
            p.setPen(h.color.darker(150));
            p.setBrush(h.color);
            p.drawEllipse(h.place);
        }
    };
    // Any count but 2 or 4, including the initial 0, draws the frame alone.
    if (channels_ == 4)
        draw(Four_Heads);
    else if (channels_ == 2)
        draw(Two_Heads);
}
