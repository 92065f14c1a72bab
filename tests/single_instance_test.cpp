/*
 * Tests the single-instance guard, both inside this process and across separate Zuna processes. A
 * claim under a key makes later claims under the same key fail until the holder is destroyed or
 * killed. A later start with a file argument asks the holder to bring its window forward, then
 * exits. The fixture points TMPDIR at a fresh temporary folder, which is where the lock file and
 * socket of the default key appear, and it kills any child still running at teardown.
 * Process_Events_Until keeps the Qt event loop turning, so this process can serve connections
 * while it waits on its children.
 */
#include "platform/program/single_instance.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <vector>

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

namespace {

// Runs the event loop until `done` holds or `limit` has passed; true when `done`.
bool Process_Events_Until(const std::function<bool()>& done, std::chrono::milliseconds limit) {
  const auto deadline = Clock::now() + limit;
  while (!done()) {
    if (Clock::now() >= deadline) return false;
    // Each round processes events for at most 10 ms and then sleeps 5 ms, so `done` is checked
    // about every 15 ms and the result can overshoot `limit` by that much.
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    QThread::msleep(5);
  }
  return true;
}

// Gives this process and the programs it starts a fresh temporary folder, so
// the lock and the socket of the default key belong to the test alone.
class Single_Instance_Test : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(temp_.isValid());
    had_tmpdir_ = qEnvironmentVariableIsSet("TMPDIR");
    saved_tmpdir_ = qgetenv("TMPDIR");
    qputenv("TMPDIR", QFile::encodeName(temp_.path()));
  }

  void TearDown() override {
    for (auto& process : processes_) {
      if (process->state() == QProcess::NotRunning) continue;
      process->kill();
      process->waitForFinished(3000);
    }
    // Set and unset are told apart, so an absent TMPDIR is unset again rather than left empty.
    if (had_tmpdir_) {
      qputenv("TMPDIR", saved_tmpdir_);
    } else {
      qunsetenv("TMPDIR");
    }
  }

  QProcess& Start_Zuna(const QStringList& arguments) {
    // Each QProcess sits behind a unique_ptr, so the returned reference stays valid when the
    // vector grows.
    QProcess& process = *processes_.emplace_back(std::make_unique<QProcess>());
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The offscreen platform lets the child start its window without a display.
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    process.start(ZUNA_EXECUTABLE, arguments);
    return process;
  }

  // `running` starts listening `listen_delay` after a later start with a file
  // argument; that start must make it ask its window to the front and end with 0.
  void Expect_Later_Start_Restores(Single_Instance& running, std::chrono::milliseconds listen_delay = 0ms) {
    int restored = 0;
    const auto connection =
        QObject::connect(&running, &Single_Instance::Restore_Requested, [&restored] { ++restored; });
    QProcess& later = Start_Zuna({"x.zun"});
    // This only waits; a nonzero delay shows the later start does not give up while the holder is
    // not yet listening.
    Process_Events_Until([] { return false; }, listen_delay);
    running.Listen();
    const bool ended = Process_Events_Until(
        [&] { return later.state() == QProcess::NotRunning && restored > 0; }, 3s);
    // The lambda holds `restored` by reference and `running` outlives this call, so the connection
    // must go before `restored` does.
    QObject::disconnect(connection);
    ASSERT_TRUE(ended) << "state " << later.state() << ", restored " << restored;
    EXPECT_EQ(later.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(later.exitCode(), 0);
    // Exactly one request: a duplicate would mean the later start asked twice.
    EXPECT_EQ(restored, 1);
  }

  QString Temp_File(const QString& name) const { return QDir(temp_.path()).filePath(name); }

  QTemporaryDir temp_;
  bool had_tmpdir_ = false;
  QByteArray saved_tmpdir_;
  std::vector<std::unique_ptr<QProcess>> processes_;
};

TEST_F(Single_Instance_Test, LaterStartRestoresFirstAndExitsZeroEvenIfFirstListensLate) {
  for (const auto listen_delay : {0ms, 500ms}) {
    SCOPED_TRACE(listen_delay.count());
    Single_Instance first;
    ASSERT_TRUE(first.Claim());
    Expect_Later_Start_Restores(first, listen_delay);
  }
}

TEST_F(Single_Instance_Test, RunningZunaHoldsInstanceUntilKilledThenItIsTakenOver) {
  const QString key = Single_Instance::default_key();
  QProcess& killed = Start_Zuna({});
  // The socket file appearing in the temporary folder is the sign that the child has started
  // listening.
  ASSERT_TRUE(Process_Events_Until([&] { return QFileInfo::exists(Temp_File(key)); }, 5s))
      << "the first zuna never started listening";

  // A live instance keeps its claim however old its lock file is.
  QFile lock(Temp_File(key + ".lock"));
  ASSERT_TRUE(lock.open(QIODevice::ReadWrite));
  // The lock is backdated a day; if age were taken as staleness, this claim would succeed.
  ASSERT_TRUE(lock.setFileTime(QDateTime::currentDateTimeUtc().addDays(-1), QFileDevice::FileModificationTime));
  lock.close();
  EXPECT_FALSE(Single_Instance().Claim());

  // The running instance answers at once, so a later start does not sit out its wait.
  const auto asked = Clock::now();
  Single_Instance().Ask_Running_To_Restore(2s);
  EXPECT_LT(Clock::now() - asked, 1s);

  // A kill skips the child's clean-up, so the lock and socket files stay behind, and the successor
  // must claim despite them.
  killed.kill();
  ASSERT_TRUE(killed.waitForFinished(3000));
  ASSERT_TRUE(QFileInfo::exists(Temp_File(key + ".lock")));
  ASSERT_TRUE(QFileInfo::exists(Temp_File(key)));

  Single_Instance successor;
  ASSERT_TRUE(successor.Claim());
  Expect_Later_Start_Restores(successor);
}

TEST_F(Single_Instance_Test, ClaimHeldInProcessUntilOwnerIsDestroyed) {
  auto first = std::make_unique<Single_Instance>("zuna-test");
  ASSERT_TRUE(first->Claim());
  // The first holder is alive in this process, so a second object with the same key fails, while
  // another key is unaffected.
  EXPECT_FALSE(Single_Instance("zuna-test").Claim());
  EXPECT_TRUE(Single_Instance("zuna-other").Claim());
  first.reset();
  EXPECT_TRUE(Single_Instance("zuna-test").Claim());
}

TEST_F(Single_Instance_Test, AskGivesUpAfterItsWaitWhenNobodyAnswers) {
  for (const bool silent_server : {false, true}) {
    SCOPED_TRACE(silent_server ? "server never answers" : "no server");
    QLocalServer silent;
    // With a listening server that never replies, the ask must still give up after its own wait,
    // just as when nobody listens.
    if (silent_server) {
      ASSERT_TRUE(silent.listen(Single_Instance::default_key()));
    }

    const auto start = Clock::now();
    Single_Instance().Ask_Running_To_Restore(300ms);
    const auto elapsed = Clock::now() - start;
    // 300 ms requested: at least 250 ms shows it really waited, under 1 s shows it did not hang.
    EXPECT_GE(elapsed, 250ms);
    EXPECT_LT(elapsed, 1s);
  }
}

}  // namespace
