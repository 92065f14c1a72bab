// The reference of the start-up benchmark: a bare main window of Zuna's size
// with a menu bar of the same menus, built with Qt Widgets alone.
#include "first_paint.h"

#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    QMainWindow window;
    window.menuBar()->addMenu("Протокол");
    window.menuBar()->addMenu("Настройки ");
    window.menuBar()->addAction("Help");
    window.setCentralWidget(new QWidget);
    window.setFixedSize(846, 409 + window.menuBar()->sizeHint().height());
    First_Paint end(&window);
    window.show();
    return application.exec();
}
