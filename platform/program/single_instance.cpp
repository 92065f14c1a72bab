#include "platform/program/single_instance.h"

#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QThread>
#include <QtGlobal>

#include <unistd.h>

#include <algorithm>
#include <utility>

namespace {

const QByteArray restore_request = "restore\n";
const QByteArray restore_answer = "ok\n";

// Time left until `deadline` as a wait argument for Qt's blocking calls,
// which treat -1 as "forever" and so must never see a negative value.
int Remaining_Ms(std::chrono::steady_clock::time_point deadline) {
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
  return static_cast<int>(std::max<std::chrono::milliseconds::rep>(left.count(), 0));
}

}  // namespace

Single_Instance::Single_Instance(QString key)
    : key_(std::move(key)), lock_(QDir(QDir::tempPath()).filePath(key_ + ".lock")) {
  // A running instance stays valid however old its lock is; only a lock whose
  // process is gone counts as stale.
  lock_.setStaleLockTime(0);
}

QString Single_Instance::default_key() { return QStringLiteral("zuna-") + QString::number(getuid()); }

bool Single_Instance::Claim() {
  // The short wait lets a concurrent removal of a stale lock finish.
  return lock_.tryLock(100);
}

void Single_Instance::Listen() {
  if (server_ != nullptr) return;
  server_ = new QLocalServer(this);
  // We hold the lock, so a socket of this name is left over from a killed instance.
  QLocalServer::removeServer(key_);
  if (!server_->listen(key_)) {
    qWarning("Single_Instance: cannot listen on %s: %s", qPrintable(key_), qPrintable(server_->errorString()));
    return;
  }
  connect(server_, &QLocalServer::newConnection, this, [this] {
    while (QLocalSocket* client = server_->nextPendingConnection()) Serve(client);
  });
}

void Single_Instance::Serve(QLocalSocket* client) {
  connect(client, &QLocalSocket::disconnected, client, &QObject::deleteLater);
  connect(client, &QLocalSocket::readyRead, this, [this, client] {
    if (!client->canReadLine()) return;
    if (client->readLine() != restore_request) {
      client->disconnectFromServer();
      return;
    }
    client->write(restore_answer);
    client->flush();
    emit Restore_Requested();
  });
}

void Single_Instance::Ask_Running_To_Restore(std::chrono::milliseconds wait) {
  const auto deadline = std::chrono::steady_clock::now() + wait;
  QLocalSocket socket;
  // The first start may still be on its way to Listen(): retry until it answers.
  for (;;) {
    socket.connectToServer(key_);
    if (socket.waitForConnected(Remaining_Ms(deadline))) break;
    socket.abort();
    if (Remaining_Ms(deadline) == 0) return;
    QThread::msleep(std::min(50, Remaining_Ms(deadline)));
  }
  socket.write(restore_request);
  if (!socket.waitForBytesWritten(Remaining_Ms(deadline))) return;
  while (!socket.canReadLine() && Remaining_Ms(deadline) > 0) {
    if (!socket.waitForReadyRead(Remaining_Ms(deadline))) return;
  }
}
