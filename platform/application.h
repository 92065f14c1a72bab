#pragma once
#include <QApplication>

// The application object: keeps the C library's numbers locale-free, keeps
// every window's captions readable, and turns an exception that reaches the
// event loop into the standard exception box, after which the program goes on.
class Zuna_Application : public QApplication {
public:
    Zuna_Application(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};

// Pins LC_NUMERIC to "C": Qt takes the C library's locale from the desktop,
// and "%g" or "%lf" must keep "." whatever the desktop's language.
void use_c_numeric_locale();
