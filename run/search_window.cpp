/*
 * Wait window for the instrument search. It is created on first use with the main window as its
 * owner, captioned in the interface language and centred on the owner at each showing, and made to
 * paint before the search blocks the user-interface thread.
 */
#include "run/search_window.h"

#include "app/main_form.h"
#include "app/main_globals.h"

#include <QCoreApplication>
#include <QWindow>

#include <chrono>

TForm_SearchDevice::TForm_SearchDevice(QWidget* owner) : QWidget(owner)
{
    Setup_Design(this);
}

void TForm_SearchDevice::FormShow()
{
    if (Language == 0) {
        setWindowTitle("Поиск прибора");
        Text_Wait->setText("Поиск прибора! Ждите ...");
    } else {
        setWindowTitle("Searching devices");
        Text_Wait->setText("Searching devices! Wait...");
    }
    // Moves the window so that its centre meets the centre of the owner's frame. Without an owner
    // it stays where it is.
    if (const QWidget* owner = parentWidget())
        move(owner->frameGeometry().center() - rect().center());
}

void TForm_SearchDevice::showEvent(QShowEvent* event)
{
    FormShow();
    QWidget::showEvent(event);
}

void Show_Search_Window()
{
    // If the QPointer has become null because the window was deleted, a new window is made here.
    if (!Form_SearchDevice)
        Form_SearchDevice = new TForm_SearchDevice(Main_Form);
    Form_SearchDevice->show();
    Form_SearchDevice->raise();
    // Give the window system a moment to map the window, then paint it.
    const auto limit = std::chrono::steady_clock::now() + std::chrono::milliseconds(300);
    const QWindow* window = Form_SearchDevice->windowHandle();
    // Processes events in slices of 20 ms with user input excluded, so no click lands during the
    // search. The loop ends once the window is exposed or after 300 ms, whichever comes first.
    do
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 20);
    while (window && !window->isExposed() && std::chrono::steady_clock::now() < limit);
    // Paints at once rather than queueing the paint, because the event loop will not run again
    // until the search is over.
    Form_SearchDevice->repaint();
}

void Hide_Search_Window()
{
    if (Form_SearchDevice)
        Form_SearchDevice->hide();
}

void Close_Search_Window()
{
    if (Form_SearchDevice)
        Form_SearchDevice->close();
}
