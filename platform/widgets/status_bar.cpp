/*
 * Builds a status bar from sunken QLabel panels in a horizontal layout. Add_Panel adds the panels
 * left to right, and they are then read and written by index.
 */
#include "platform/widgets/status_bar.h"

#include <QHBoxLayout>
#include <QLabel>

TStatusBar::TStatusBar(QWidget* parent) : QWidget(parent)
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 2, 0, 0);
    layout->setSpacing(2);
}

void TStatusBar::Add_Panel(int width, Qt::Alignment alignment)
{
    // The panel before the new one keeps its width; the new one stretches.
    if (!panels_.empty()) {
        QLabel* previous = panels_.back();
        previous->setFixedWidth(previous->property("panel_width").toInt());
        static_cast<QHBoxLayout*>(layout())->setStretchFactor(previous, 0);
    }
    auto* panel = new QLabel(this);
    panel->setFrameShape(QFrame::Panel);
    panel->setFrameShadow(QFrame::Sunken);
    panel->setAlignment(alignment);
    panel->setProperty("panel_width", width);
    panel->setMinimumWidth(width);
    layout()->addWidget(panel);
    static_cast<QHBoxLayout*>(layout())->setStretchFactor(panel, 1);
    panels_.push_back(panel);
}

QString TStatusBar::Panel_Text(int index) const
{
    // An index outside 0..Panel_Count()-1 reads as an empty text, and setting one does nothing.
    if (index < 0 || index >= Panel_Count())
        return {};
    return panels_[size_t(index)]->text();
}

void TStatusBar::Set_Panel_Text(int index, const QString& text)
{
    if (index >= 0 && index < Panel_Count())
        panels_[size_t(index)]->setText(text);
}
