#pragma once
// Captions are placed by design at fixed sizes; a longer caption of the other
// language or a larger font must still be read whole. A control whose text
// no longer fits grows to its text, keeping its place (a right-aligned one
// keeps its right edge, a centred one its centre); none ever shrinks.
class QApplication;
class QWidget;

// Widens the labels, buttons and check boxes of `window` that are placed by
// hand (not by a layout) where their text is wider than they are.
void fit_captions(QWidget* window);

// Fits the captions of every window of the program when it is shown and
// after its font changed, once the handlers of that event have set them.
void keep_captions_fitted(QApplication& application);
