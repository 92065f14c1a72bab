#pragma once
// Qt's own texts (the standard file, print, colour and font dialogs, the
// edit fields' menus) in the desktop's language, as every Qt program shows
// them. The program's own captions, messages and box buttons never go
// through Qt's translations: its language setting alone decides them.
#include <QLocale>
#include <QTranslator>

#include <memory>

// Installs Qt's translations for `desktop` into the application; they stay
// installed while the returned translator lives. Null when Qt has none for
// that language (English needs none).
std::unique_ptr<QTranslator> install_qt_translations(const QLocale& desktop);
