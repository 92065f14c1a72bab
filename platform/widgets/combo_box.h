#pragma once
// A drop-down list whose owner hears it open, close and change, and may paint
// its items. A closed box changes its item only through its opened list, so
// every choice ends with a close-up that the owner can act on.
#include <QComboBox>

#include <functional>

class TCombo_Box : public QComboBox {
public:
    explicit TCombo_Box(QWidget* parent = nullptr);

    std::function<void()> On_Drop_Down;        // the list is about to open
    std::function<void(int index)> On_Change;  // the user chose an item
    std::function<void()> On_Close_Up;         // the list closed, after the choice it brought
    std::function<bool(int key)> On_Key_Down;  // a key in the box or its list; true when handled
    // Paints an item: in the opened list, or on the closed box's face (a
    // rectangle narrower than the box). With no painter the items are text.
    std::function<void(QPainter& painter, const QRect& rect, int index, bool selected)> On_Draw_Item;

    void Set_Item_Height(int height);
    int Item_Height() const { return item_height_; }
    bool Dropped_Down() const { return dropped_; }

    // Closes the opened list without a close-up: the owner has moved on.
    void Close_Quietly();

    void showPopup() override;
    void hidePopup() override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Close_Up_If_Pending();

    int item_height_ = 0;
    bool dropped_ = false;
    bool close_up_pending_ = false;
    bool quiet_ = false;
};
