#pragma once
#include <QApplication>
#include <QTranslator>

#include <memory>

// The application object: keeps the C library's numbers locale-free, speaks
// the desktop's language in Qt's standard dialogs, keeps every window left to
// right and its captions readable, and turns an exception that reaches the
// event loop into the standard exception box, after which the program goes on.
class Zuna_Application : public QApplication {
public:
    Zuna_Application(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;

private:
    std::unique_ptr<QTranslator> qt_translations_;
};

// Pins LC_NUMERIC to "C": Qt takes the C library's locale from the desktop,
// and "%g" or "%lf" must keep "." whatever the desktop's language.
void use_c_numeric_locale();
