#pragma once
// The program's own small pictures, drawn in code.
#include <QIcon>
#include <QImage>
#include <QPixmap>

enum class Picture { New, Open, Save, Save_As, Print, Exit, Measure, Diagnostics, Device_Test };

QIcon picture_icon(Picture picture);

// The maker's logo: the given text in the logo's style, at the given size.
QPixmap logo_pixmap(const QString& text, QSize size);

// The small mark beside the internal-control channel.
QPixmap internal_control_mark();

// The symbol of an optical channel in the grid's title row (0 Fam, 1 Hex,
// 2 Rox, 3 Cy5), or the symbol of a channel the test does not use.
QPixmap channel_picture(int channel, bool used);

// The detection's animation, 60 x 60: frames 0 to 35 turn the carousel of
// twelve tubes one full turn, three frames a tube, and end at rest; frame 35
// is the carousel at rest, frame 36 the carousel stopped by a fault.
constexpr int Detection_Frame_Count = 37;
constexpr int Detection_Frame_Rest = 35;
constexpr int Detection_Frame_Fault = 36;
QImage detection_frame(int frame);
