/*
 * Tests small widget helpers: strict reading of signed 32-bit decimals, a spinner stepping a line
 * edit within its range, and the order of a combo box's drop-down, change and close-up callbacks.
 * The combo box tests show the box so its list can open, and process events where a callback is
 * deferred.
 */
#include "platform/widgets/combo_box.h"
#include "platform/text/text_to_int.h"
#include "platform/widgets/up_down.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>

#include <gtest/gtest.h>

#include <limits>

// Surrounding spaces and one leading sign are allowed. Anything outside int32, fractions, hex,
// inner spaces, trailing letters and non-ASCII digits give no value.
TEST(TextToInt, ReadsSignedDecimalIntegersOnly)
{
    const struct {
        const char* text;
        std::optional<int32_t> value;
    } cases[] = {
        {"12", 12},          {"  -7 ", -7},       {"+3", 3},         {"0", 0},
        {"2147483647", 2147483647},               {"-2147483648", std::numeric_limits<int32_t>::min()},
        {"2147483648", {}},  {"99999999999", {}}, {"", {}},          {"  ", {}},
        {"-", {}},           {"1.5", {}},         {"12a", {}},       {"0x10", {}},
        {"1 2", {}},         {"٣", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(text_to_int(QString::fromUtf8(c.text)), c.value) << c.text;
}

TEST(UpDown, StepsTheAssociatedTextWithinItsRange)
{
    QLineEdit edit("41");
    TUpDown spinner;
    spinner.Set_Range(0, 100);
    spinner.Set_Associate(&edit);
    std::vector<bool> clicks;
    spinner.On_Click = [&](bool up) { clicks.push_back(up); };

    // Click steps by one and stops at the range ends. When the text can't be read as an int32, the
    // last position, 100, is used, so down gives 99. On_Click fires on every click, even at a
    // limit.
    spinner.Click(true);
    EXPECT_EQ(edit.text(), "42");
    edit.setText("100");
    spinner.Click(true);
    EXPECT_EQ(edit.text(), "100");
    edit.setText("5000000000");  // not a number it can hold: the last position counts
    spinner.Click(false);
    EXPECT_EQ(edit.text(), "99");
    edit.setText("0");
    spinner.Click(false);
    EXPECT_EQ(edit.text(), "0");
    EXPECT_EQ(clicks, (std::vector<bool>{true, true, false, false}));
}

TEST(UpDown, WithoutAnEditOnlyThePositionMoves)
{
    TUpDown spinner;
    spinner.Set_Range(1, 10);
    spinner.Set_Position(10);
    // Without an associated edit only the position moves, held within 1 to 10; Set_Position clamps
    // -4 up to 1.
    spinner.Click(true);
    EXPECT_EQ(spinner.Position(), 10);
    spinner.Click(false);
    EXPECT_EQ(spinner.Position(), 9);
    spinner.Set_Position(-4);
    EXPECT_EQ(spinner.Position(), 1);
}

TEST(ComboBox, ChoiceComesBeforeTheCloseUp)
{
    TCombo_Box box;
    box.addItems({"a", "b", "c"});
    box.setCurrentIndex(0);
    box.show();
    QStringList events;
    box.On_Drop_Down = [&] { events << "drop " + box.currentText(); };
    box.On_Change = [&](int index) { events << "change " + box.itemText(index); };
    box.On_Close_Up = [&] { events << "close " + box.currentText(); };

    // Choosing with Return in the open list gives drop, change, close up, in that order, each
    // callback seeing the text current at that moment.
    box.showPopup();
    box.view()->setCurrentIndex(box.model()->index(2, 0));
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(box.view(), &enter);
    QApplication::processEvents();
    EXPECT_EQ(events, QStringList({"drop a", "change c", "close c"}));
}

TEST(ComboBox, ClosingWithoutAChoiceClosesUpLaterAndQuietClosingNever)
{
    TCombo_Box box;
    box.addItems({"a", "b"});
    box.show();
    int close_ups = 0;
    box.On_Close_Up = [&] { ++close_ups; };

    box.showPopup();
    // hidePopup delays On_Close_Up until events are processed; Close_Quietly closes the list
    // without it.
    box.hidePopup();
    EXPECT_EQ(close_ups, 0);
    QApplication::processEvents();
    EXPECT_EQ(close_ups, 1);

    box.showPopup();
    box.Close_Quietly();
    QApplication::processEvents();
    EXPECT_EQ(close_ups, 1);
}

TEST(ComboBox, ClosedBoxChangesOnlyThroughItsList)
{
    TCombo_Box box;
    box.addItems({"a", "b"});
    box.setCurrentIndex(0);
    box.show();
    int drops = 0;
    box.On_Drop_Down = [&] { ++drops; };
    // A Down key on the closed box opens its list instead of moving the selection.
    QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
    QApplication::sendEvent(&box, &down);
    EXPECT_EQ(box.currentIndex(), 0);
    EXPECT_EQ(drops, 1);
    EXPECT_TRUE(box.Dropped_Down());
    box.Close_Quietly();
}
