/*
 * Draws the program's small pictures with QPainter at run time instead of loading image files.
 * Toolbar icons go through picture_icon, which paints one Picture shape on a 16-pixel transparent
 * square using the private draw switch and its page and disk helpers. The logo, the
 * internal-control mark and the channel symbols each have their own function and size. The
 * detection animation's frames are drawn once, on the first call to detection_frame, and later
 * calls only index them.
 */
#include "platform/widgets/pictures.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <vector>

namespace {

// Every toolbar shape's coordinates assume this 16 x 16 square, so changing it alone does not
// scale them.
constexpr int Side = 16;

// A sheet with its top-right corner cut from (10,1) to (13,4); the two lines after the path draw
// the fold's inner edges.
void draw_page(QPainter& p)
{
    QPainterPath page;
    page.moveTo(3, 1);
    page.lineTo(10, 1);
    page.lineTo(13, 4);
    page.lineTo(13, 15);
    page.lineTo(3, 15);
    page.closeSubpath();
    p.setPen(QColor(90, 90, 90));
    p.setBrush(Qt::white);
    p.drawPath(page);
    p.drawLine(10, 1, 10, 4);
    p.drawLine(10, 4, 13, 4);
}

// Shared by Save and Save_As; Save_As draws its stroke over this finished disk.
void draw_disk(QPainter& p)
{
    p.setPen(QColor(20, 40, 110));
    p.setBrush(QColor(50, 90, 190));
    p.drawRect(1, 1, 13, 13);
    p.setBrush(Qt::white);
    p.drawRect(4, 1, 7, 5);
    p.setBrush(QColor(200, 200, 200));
    p.drawRect(4, 9, 7, 5);
}

void draw(Picture picture, QPainter& p)
{
    switch (picture) {
    case Picture::New:
        draw_page(p);
        break;
    case Picture::Open:
        p.setPen(QColor(150, 110, 20));
        p.setBrush(QColor(240, 200, 80));
        p.drawRect(1, 4, 13, 10);
        p.drawRect(1, 2, 5, 2);
        p.setBrush(QColor(250, 225, 130));
        p.drawPolygon(QPolygon({{3, 7}, {15, 7}, {13, 14}, {1, 14}}));
        break;
    case Picture::Save:
        draw_disk(p);
        break;
    case Picture::Save_As:
        draw_disk(p);
        // The 2-pixel red stroke across the lower right corner is all that tells Save As from
        // Save.
        p.setPen(QPen(QColor(160, 40, 40), 2));
        p.drawLine(9, 14, 15, 8);
        break;
    case Picture::Print:
        p.setPen(QColor(70, 70, 70));
        p.setBrush(Qt::white);
        p.drawRect(4, 1, 8, 6);
        p.setBrush(QColor(170, 170, 170));
        p.drawRect(1, 6, 14, 6);
        p.setBrush(Qt::white);
        p.drawRect(4, 10, 8, 5);
        break;
    case Picture::Exit:
        p.setPen(QColor(110, 60, 20));
        p.setBrush(QColor(170, 110, 60));
        p.drawRect(3, 1, 8, 14);
        p.setPen(QPen(QColor(200, 30, 30), 2));
        p.drawLine(9, 8, 15, 8);
        p.drawLine(12, 5, 15, 8);
        p.drawLine(12, 11, 15, 8);
        break;
    case Picture::Measure:
        p.setPen(QColor(30, 90, 30));
        p.setBrush(QColor(230, 240, 230));
        p.drawRoundedRect(5, 1, 6, 14, 3, 3);
        p.setBrush(QColor(60, 200, 60));
        p.drawRoundedRect(5, 8, 6, 7, 3, 3);
        break;
    case Picture::Diagnostics:
        p.setPen(QPen(QColor(40, 40, 40), 2));
        p.setBrush(QColor(200, 230, 255));
        p.drawEllipse(2, 2, 8, 8);
        p.drawLine(9, 9, 14, 14);
        break;
    case Picture::Device_Test:
        p.setPen(QColor(60, 60, 60));
        p.setBrush(QColor(210, 210, 210));
        p.drawRect(1, 3, 14, 10);
        p.setPen(QPen(QColor(20, 150, 20), 2));
        p.drawLine(4, 8, 7, 11);
        p.drawLine(7, 11, 12, 5);
        break;
    }
}

} // namespace

QIcon picture_icon(Picture picture)
{
    // The fill is needed because a new QPixmap's content is undefined, and the corners the shapes
    // leave must stay transparent. The painter is ended before the icon is made so the icon gets
    // the finished picture.
    QPixmap pixmap(Side, Side);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    draw(picture, painter);
    painter.end();
    return QIcon(pixmap);
}

QPixmap logo_pixmap(const QString& text, QSize size)
{
    QPixmap pixmap(size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    QFont font("Liberation Sans");
    // The letters are 4 pixels shorter than the pixmap: a 24-pixel height gives 20-pixel letters.
    // Text wider than the pixmap is cut at its edges.
    font.setPixelSize(size.height() - 4);
    font.setBold(true);
    font.setItalic(true);
    painter.setFont(font);
    painter.setPen(QColor(30, 60, 140));
    painter.drawText(pixmap.rect(), Qt::AlignRight | Qt::AlignVCenter, text);
    return pixmap;
}

QPixmap internal_control_mark()
{
    QPixmap pixmap(7, 7);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(220, 30, 30));
    painter.drawEllipse(0, 0, 7, 7);
    return pixmap;
}

QPixmap channel_picture(int channel, bool used)
{
    static const QColor colors[] = {QColor(0, 0, 255), QColor(0, 200, 0), QColor(255, 128, 0), QColor(255, 0, 255)};
    QPixmap pixmap(12, 12);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    // An unused channel, or any number outside 0..3, gets grey instead of reading past the table.
    // The outline is the fill made darker by a factor of 1.4.
    const QColor color = used && channel >= 0 && channel < 4 ? colors[channel] : QColor(160, 160, 160);
    painter.setPen(color.darker(140));
    painter.setBrush(color);
    painter.drawEllipse(2, 3, 7, 7);
    return pixmap;
}

namespace {

QImage draw_detection_frame(int frame)
{
    constexpr int Size = 60;
    constexpr QPointF Centre(30, 30);
    const bool fault = frame == Detection_Frame_Fault;
    // Frame f is turned (f + 1) x 10 degrees: frame 0 is at 10 degrees and frame 35 at 360, a full
    // turn that looks like no turn, which makes it the rest frame. The fault frame is unturned,
    // grey, and has no coloured tube.
    const double turn = fault ? 0.0 : (frame + 1) * 10.0;  // degrees

    QImage image(Size, Size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);

    const QColor rim = fault ? QColor(120, 120, 120) : QColor(40, 70, 130);
    p.setPen(QPen(rim, 1.5));
    p.setBrush(fault ? QColor(215, 215, 215) : QColor(200, 215, 240));
    p.drawEllipse(Centre, 19, 19);

    p.save();
    p.translate(Centre);
    p.rotate(turn);
    // Each of the twelve tubes sits 30 degrees further round, 13.5 pixels above the centre. Saving
    // and restoring per tube keeps the rotations from adding up. Slot 0 is the one coloured tube,
    // so it shows the movement.
    for (int slot = 0; slot < 12; ++slot) {
        p.save();
        p.rotate(slot * 30.0);
        p.setPen(QPen(rim, 1));
        p.setBrush(slot == 0 && !fault ? QColor(250, 200, 60) : Qt::white);
        p.drawEllipse(QPointF(0, -13.5), 3.2, 3.2);
        p.restore();
    }
    p.restore();

    p.setPen(QPen(rim, 1));
    p.setBrush(rim);
    p.drawEllipse(Centre, 4, 4);

    if (fault) {
        p.setPen(QPen(QColor(210, 30, 30), 4, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(20, 20), QPointF(40, 40));
        p.drawLine(QPointF(40, 20), QPointF(20, 40));
    }
    p.end();
    return image;
}

} // namespace

QImage detection_frame(int frame)
{
    // Drawn once: the animation shows one every 30 ms.
    static const std::vector<QImage> frames = [] {
        std::vector<QImage> all;
        for (int f = 0; f < Detection_Frame_Count; ++f)
            all.push_back(draw_detection_frame(f));
        return all;
    }();
    return frames[size_t(std::clamp(frame, 0, Detection_Frame_Count - 1))];
}
