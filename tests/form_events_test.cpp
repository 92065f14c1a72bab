/*
 * Checks two widget helpers: Once_Events passes on only the first show and the first activation of
 * its widget, and set_anchors keeps each anchored edge of a child at its distance from the same
 * edge of the parent as the parent is resized.
 */
#include "platform/widgets/anchors.h"
#include "platform/widgets/form_events.h"

#include <QApplication>
#include <QWidget>

#include <gtest/gtest.h>

TEST(FormEvents, ShowAndActivateHandlersRunOnce)
{
    QWidget form;
    int shows = 0, activations = 0;
    new Once_Events(&form, [&] { ++shows; }, [&] { ++activations; });
    for (int i = 0; i < 3; ++i) {
        form.show();
        QEvent activate(QEvent::WindowActivate);
        QApplication::sendEvent(&form, &activate);
        form.hide();
    }
    EXPECT_EQ(shows, 1);
    EXPECT_EQ(activations, 1);
}

TEST(Anchors, AnchoredEdgesFollowTheParent)
{
    QWidget parent;
    parent.resize(400, 300);
    QWidget fixed(&parent), right(&parent), stretched(&parent), bottom(&parent);
    for (QWidget* w : {&fixed, &right, &stretched, &bottom})
        w->setGeometry(10, 20, 50, 30);
    // Right only: the width stays 50 and x follows the right edge, 10 + (450 - 400) = 60.
    set_anchors(&right, akRight);
    // All four edges: the size grows with the parent, width 50 + 50 = 100 and height 30 + 40 = 70.
    set_anchors(&stretched, akLeft | akTop | akRight | akBottom);
    set_anchors(&bottom, akLeft | akBottom);
    parent.show();

    parent.resize(450, 340);
    QApplication::processEvents();
    EXPECT_EQ(fixed.geometry(), QRect(10, 20, 50, 30));
    EXPECT_EQ(right.geometry(), QRect(60, 20, 50, 30));
    EXPECT_EQ(stretched.geometry(), QRect(10, 20, 100, 70));
    EXPECT_EQ(bottom.geometry(), QRect(10, 60, 50, 30));

    // A control moved by code keeps its new place and still follows.
    bottom.move(5, 100);
    // The distances are taken from the moved place: the parent grows 10 in height, so y goes from
    // 100 to 110 while x stays 5.
    parent.resize(450, 350);
    QApplication::processEvents();
    EXPECT_EQ(bottom.geometry(), QRect(5, 110, 50, 30));
}
