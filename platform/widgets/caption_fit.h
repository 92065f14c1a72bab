#pragma once
// Captions are placed by design at fixed sizes; a longer caption of the other
// language or a larger font must still be read whole. A caption whose text
// no longer fits grows to its text (a label also to its text's height, a
// group box to its title), keeping its place (a right-aligned one
// keeps its right edge, a centred one its centre) as far as its neighbours
// leave room, and moves aside where a neighbour is in the way. A label with
// no such room breaks into lines where the room below it is free; where
// neither holds it, its characters are made as much smaller as its room
// asks. Each fitting starts from the design, so that a window fits alike
// whatever it showed before (the other language, another font). Only the
// design's own captions are fitted: a field that shows data (a name, a
// note, a value) keeps its design size whatever it holds.
#include <QFont>

#include <functional>

class QApplication;
class QWidget;

// Marks a label, button, check box or group box whose text or title is one
// of the design's captions, so that it is fitted.
void mark_caption(QWidget* control);
bool is_caption(const QWidget* control);

// Marks `control` as a caption and returns it.
template <typename Control>
Control* as_caption(Control* control)
{
    mark_caption(control);
    return control;
}

// Fits the captions of every window of the program once its handlers have
// set them: after the window or a control is shown, and after any control's
// text or font changed (which asks its holder to lay it out again).
void keep_captions_fitted(QApplication& application);

// The font for a caption drawn into `room` pixels where no more room can be
// had: `font` made smaller, a pixel at a time, until the width `needed`
// gives in it fits, as far as characters may still be read.
QFont font_to_fit(QFont font, int room, const std::function<int(const QFont&)>& needed);
// The same for a line of text.
QFont font_to_fit(const QFont& font, int room, const QString& text);
