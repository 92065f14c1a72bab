#pragma once
// Anchored placement of absolutely placed controls: an edge anchored to the
// parent keeps its distance from that parent edge when the parent is resized.
#include <QWidget>

enum Anchor { akLeft = 1, akTop = 2, akRight = 4, akBottom = 8 };

// Records the widget's current geometry and its parent's size as the
// reference; call after the widget has its design position.
void set_anchors(QWidget* widget, int anchors);
