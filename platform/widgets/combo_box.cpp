/*
 * Lets a combo box's owner paint its items, hear its keys, and learn when its list opens, when a
 * choice is made and when the list closes. On_Draw_Item paints the items both in the list, through
 * Item_Painter, and on the closed face. A closed box opens its list on keys that would step its
 * item and ignores the wheel, so every choice comes from the list and is followed by a close-up.
 */
#include "platform/widgets/combo_box.h"

#include <QAbstractItemView>
#include <QKeyEvent>
#include <QStyledItemDelegate>
#include <QStylePainter>
#include <QTimer>

namespace {

class Item_Painter : public QStyledItemDelegate {
public:
    // The box is the delegate's parent, so the delegate is deleted with the box.
    explicit Item_Painter(TCombo_Box* box) : QStyledItemDelegate(box), box_(box) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        if (!box_->On_Draw_Item) {
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        // Saving and restoring keeps any pen, brush or clip the owner sets from reaching the next
        // row.
        painter->save();
        box_->On_Draw_Item(*painter, option.rect, index.row(), option.state & QStyle::State_Selected);
        painter->restore();
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        // An item height of 0, the default, keeps the style's own row height.
        if (box_->Item_Height() > 0)
            size.setHeight(box_->Item_Height());
        return size;
    }

private:
    TCombo_Box* box_;
};

// These are the keys that would step or search a closed box's item: arrows, paging, Home and End
// without Alt, or a printable character other than a space. With Alt these keys are left to the
// base class.
bool changes_closed_box(const QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Home:
    case Qt::Key_End:
        return !(event->modifiers() & Qt::AltModifier);
    default:
        return !event->text().isEmpty() && event->text().at(0).isPrint() && event->text() != " ";
    }
}

} // namespace

TCombo_Box::TCombo_Box(QWidget* parent) : QComboBox(parent)
{
    view()->setItemDelegate(new Item_Painter(this));
    // Watching the list's view lets On_Key_Down also take keys while the list is open.
    view()->installEventFilter(this);
    connect(this, &QComboBox::activated, this, [this](int index) {
        if (On_Change)
            On_Change(index);
        // A close-up left pending by hidePopup is delivered here, right after On_Change.
        Close_Up_If_Pending();
    });
}

void TCombo_Box::Set_Item_Height(int height)
{
    item_height_ = height;
}

void TCombo_Box::showPopup()
{
    if (On_Drop_Down)
        On_Drop_Down();
    dropped_ = true;
    QComboBox::showPopup();
}

// A choice closes the list before it is announced: the close-up waits for
// the choice, or for the event loop when the list closed without one.
void TCombo_Box::hidePopup()
{
    QComboBox::hidePopup();
    // Only a list opened through showPopup reports a close-up.
    if (!dropped_)
        return;
    dropped_ = false;
    if (quiet_)
        return;
    close_up_pending_ = true;
    // The zero timer waits until the current event is done, so a choice's activated signal can
    // deliver the close-up first; either path clears the flag, so the close-up runs once.
    QTimer::singleShot(0, this, [this] { Close_Up_If_Pending(); });
}

void TCombo_Box::Close_Quietly()
{
    quiet_ = true;
    hidePopup();
    quiet_ = false;
}

void TCombo_Box::Close_Up_If_Pending()
{
    if (!close_up_pending_)
        return;
    close_up_pending_ = false;
    if (On_Close_Up)
        On_Close_Up();
}

void TCombo_Box::paintEvent(QPaintEvent* event)
{
    if (!On_Draw_Item) {
        QComboBox::paintEvent(event);
        return;
    }
    QStylePainter painter(this);
    QStyleOptionComboBox option;
    initStyleOption(&option);
    // Text and icon are cleared so the style draws only the frame and arrow. The owner then paints
    // the current item into the edit field's rectangle, marked selected while the box has focus.
    option.currentText.clear();
    option.currentIcon = QIcon();
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    const QRect face = style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
    if (currentIndex() >= 0)
        On_Draw_Item(painter, face, currentIndex(), hasFocus());
}

void TCombo_Box::keyPressEvent(QKeyEvent* event)
{
    if (On_Key_Down && On_Key_Down(event->key()))
        return;
    // Opening the list instead of stepping makes the choice go through it.
    if (changes_closed_box(event))
        showPopup();
    else
        QComboBox::keyPressEvent(event);
}

void TCombo_Box::wheelEvent(QWheelEvent* event)
{
    // An ignored wheel event passes to the parent and never changes the item.
    event->ignore();
}

bool TCombo_Box::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == view() && event->type() == QEvent::KeyPress && On_Key_Down
        && On_Key_Down(static_cast<QKeyEvent*>(event)->key()))
        return true;
    return QComboBox::eventFilter(watched, event);
}
