#pragma once
// Qt shows and activates a window again after a restore or a message box;
// a form's show and activate handlers are start-up work that must run once.
#include <QEvent>
#include <QObject>
#include <QWidget>

#include <functional>

class Once_Events : public QObject {
public:
    // Either handler may be empty. The filter belongs to the form.
    Once_Events(QWidget* form, std::function<void()> on_show, std::function<void()> on_activate)
        : QObject(form), on_show_(std::move(on_show)), on_activate_(std::move(on_activate))
    {
        form->installEventFilter(this);
    }

    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Show)
            run_once(on_show_);
        else if (event->type() == QEvent::WindowActivate)
            run_once(on_activate_);
        return false;
    }

private:
    static void run_once(std::function<void()>& handler)
    {
        if (!handler)
            return;
        auto run = std::move(handler);
        handler = nullptr;
        run();
    }

    std::function<void()> on_show_;
    std::function<void()> on_activate_;
};
