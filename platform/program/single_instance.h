#pragma once

#include <QLockFile>
#include <QObject>
#include <QString>

#include <chrono>

class QLocalServer;
class QLocalSocket;

// Keeps one running program per user. A lock file in the temporary folder
// decides which start came first; later starts ask the first one, over a local
// socket of the same key, to bring its window to the front, and then end.
class Single_Instance : public QObject {
  Q_OBJECT

 public:
  explicit Single_Instance(QString key = default_key());

  // "zuna-" followed by the user id: one instance per user.
  static QString default_key();

  // True when this start is the first: it then holds the lock until destroyed.
  // A lock left by a killed instance is taken over. Needs no application object.
  bool Claim();

  // First start, once the application object exists: answer restore requests.
  void Listen();

  // Later start: ask the running instance to come to the front, giving up
  // after `wait` in all. Needs a QCoreApplication.
  void Ask_Running_To_Restore(std::chrono::milliseconds wait = std::chrono::milliseconds(2000));

 signals:
  void Restore_Requested();

 private:
  void Serve(QLocalSocket* client);

  QString key_;
  QLockFile lock_;
  QLocalServer* server_ = nullptr;
};
