#pragma once
// Collects the warnings Qt prints while it lives, so that a test can ask
// that a scenario print none.
#include <QMessageLogContext>
#include <QString>
#include <QStringList>

#include <QtGlobal>

class Qt_Warnings {
public:
    Qt_Warnings() : previous_(qInstallMessageHandler(&Qt_Warnings::collect)) { caught() = {}; }
    ~Qt_Warnings() { qInstallMessageHandler(previous_); }
    Qt_Warnings(const Qt_Warnings&) = delete;
    Qt_Warnings& operator=(const Qt_Warnings&) = delete;

    const QStringList& messages() const { return caught(); }

private:
    static QStringList& caught()
    {
        static QStringList messages;
        return messages;
    }

    static void collect(QtMsgType type, const QMessageLogContext&, const QString& message)
    {
        if (type != QtDebugMsg && type != QtInfoMsg)
            caught() << message;
    }

    QtMessageHandler previous_;
};
