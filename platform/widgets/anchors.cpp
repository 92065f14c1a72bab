/*
 * Keeps anchored child widgets in place through an event filter on their parent: at each resize,
 * the change from the last seen size moves or stretches every child recorded for that parent. The
 * keeper is made once per parent and found again through a dynamic property.
 */
#include "platform/widgets/anchors.h"

#include <QEvent>
#include <QPointer>
#include <QVariant>

#include <vector>

namespace {

struct Anchored {
    QPointer<QWidget> widget;
    int anchors;
};

// One per parent: moves or stretches its anchored children by the change of
// the parent's size, so controls placed by code later keep their new place.
class Anchor_Keeper : public QObject {
public:
    static constexpr const char* Property = "zuna_anchor_keeper";

    // The parent owns the keeper; sizes are measured from the parent's size when its first child
    // was anchored.
    explicit Anchor_Keeper(QWidget* parent) : QObject(parent), last_size_(parent->size())
    {
        parent->installEventFilter(this);
    }

    static Anchor_Keeper* of(QWidget* parent)
    {
        if (auto* keeper = parent->property(Property).value<QObject*>())
            return static_cast<Anchor_Keeper*>(keeper);
        auto* keeper = new Anchor_Keeper(parent);
        parent->setProperty(Property, QVariant::fromValue<QObject*>(keeper));
        return keeper;
    }

    void add(QWidget* widget, int anchors)
    {
        children_.push_back({widget, anchors});
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Resize)
            place(static_cast<QWidget*>(watched)->size());
        // Returns false so that the resize still reaches the parent.
        return false;
    }

private:
    void place(const QSize& size)
    {
        const int dx = size.width() - last_size_.width();
        const int dy = size.height() - last_size_.height();
        last_size_ = size;
        for (const Anchored& a : children_) {
            // The QPointer is null once the child is destroyed; its entry stays and is skipped.
            if (!a.widget)
                continue;
            QRect r = a.widget->geometry();
            // Right alone moves the child by the width change; left and right together stretch it:
            // a parent going from 100 to 120 widens such a child by 20.
            if (a.anchors & akRight) {
                if (a.anchors & akLeft)
                    r.setWidth(r.width() + dx);
                else
                    r.moveLeft(r.left() + dx);
            }
            if (a.anchors & akBottom) {
                if (a.anchors & akTop)
                    r.setHeight(r.height() + dy);
                else
                    r.moveTop(r.top() + dy);
            }
            a.widget->setGeometry(r);
        }
    }

    QSize last_size_;
    std::vector<Anchored> children_;
};

} // namespace

void set_anchors(QWidget* widget, int anchors)
{
    if (QWidget* parent = widget->parentWidget())
        Anchor_Keeper::of(parent)->add(widget, anchors);
}
