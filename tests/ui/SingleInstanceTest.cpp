/*
 * Checks, over real local sockets, that a second program start reaches the first one and that the
 * first one answers nothing else. Listener and clients share one thread, so a test has to run the
 * event loop through ProcessEventsFor before its activation counter or socket states mean
 * anything. Names are random or lie in a temporary folder, which keeps parallel runs apart. The
 * POSIX tests prepare folders, leftover files and user ids by hand and pass them to
 * PrivateSocketFolder or to the longer constructor.
 */
#include "SingleInstance.h"

#include <gtest/gtest.h>
#ifndef _WIN32
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>
#include <QTemporaryDir>
#include <QUuid>

namespace rilvex {
namespace {

// Spins for the whole time and does not return early, so a test can also use it to show that
// something does not happen.
void ProcessEventsFor(int ms) {
  const QDeadlineTimer deadline(ms);
  while (!deadline.hasExpired()) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

QString UniqueName() { return QStringLiteral("rilvex-test-") + QUuid::createUuid().toString(); }

TEST(SingleInstance, SecondStartAsksTheFirstAndOnlyThatRequestCounts) {
  const QString name = UniqueName();
  SingleInstance first(name);
  SingleInstance second(name);
  EXPECT_FALSE(first.AskRunningCopy());  // nobody listens yet
  ASSERT_TRUE(first.Listen());
  int activations = 0;
  QObject::connect(&first, &SingleInstance::ActivationRequested, [&] { ++activations; });

  EXPECT_TRUE(second.AskRunningCopy());
  ProcessEventsFor(300);
  EXPECT_EQ(activations, 1);

  // Anything but the one request is dropped.
  QLocalSocket stranger;
  // A plain socket on the listener's address goes round AskRunningCopy and can send what it likes.
  stranger.connectToServer(first.ServerName());
  ASSERT_TRUE(stranger.waitForConnected(1000));
  stranger.write("open /etc/passwd\n");
  stranger.waitForBytesWritten(1000);
  ProcessEventsFor(300);
  EXPECT_EQ(activations, 1);
}

TEST(SingleInstance, IdleConnectionsAreFewAndClosed) {
  const QString name = UniqueName();
  SingleInstance first(name);
  ASSERT_TRUE(first.Listen());
  int activations = 0;
  QObject::connect(&first, &SingleInstance::ActivationRequested, [&] { ++activations; });
  // Held by pointer because a QLocalSocket can be neither copied nor moved when the vector grows.
  std::vector<std::unique_ptr<QLocalSocket>> idle;
  for (int i = 0; i < 40; ++i) {
    idle.push_back(std::make_unique<QLocalSocket>());
    idle.back()->connectToServer(first.ServerName());
    ASSERT_TRUE(idle.back()->waitForConnected(1000));
  }
  // Counts from the client side; a socket leaves ConnectedState only once the event loop has seen
  // the other end close.
  const auto open = [&] {
    return std::count_if(idle.begin(), idle.end(), [](const auto& socket) {
      return socket->state() == QLocalSocket::ConnectedState;
    });
  };
  ProcessEventsFor(300);
  EXPECT_LE(open(), 8);
  // Those served are closed when they say nothing, and the program still answers.
  ProcessEventsFor(2500);
  EXPECT_EQ(open(), 0);
  // The temporary client is gone at the end of this statement, before the wait below, so its
  // request has to outlive its connection.
  EXPECT_TRUE(SingleInstance(name).AskRunningCopy());
  ProcessEventsFor(300);
  EXPECT_EQ(activations, 1);
}

// POSIX only: socket folders, their modes and peers of another user.
#ifndef _WIN32
QString MakeFolder(const QString& path, int mode) {
  EXPECT_TRUE(QDir().mkpath(path));
  // The umask does not cut down chmod, so 0777 really gives a folder that all can write to.
  chmod(QFile::encodeName(path).constData(), static_cast<mode_t>(mode));
  return path;
}

TEST(SingleInstance, SocketFolderIsOneOnlyTheUserCanWriteTo) {
  QTemporaryDir base;
  ASSERT_TRUE(base.isValid());
  const unsigned me = getuid();
  const QString open = MakeFolder(base.filePath("open"), 0755);
  const QString shared = MakeFolder(base.filePath("shared"), 0777);
  const QString runtime = MakeFolder(base.filePath("runtime"), 0700);
  ASSERT_TRUE(QFile::link(runtime, base.filePath("link")));
  // The temporary QFile closes at the end of the statement and leaves an empty file behind.
  QFile(base.filePath("file")).open(QIODevice::WriteOnly);

  // An empty expected path means that neither folder is accepted; user is the id that has to own
  // the folder.
  struct Case {
    const char* what;
    QString runtimeDir;
    QString fallback;
    unsigned user;
    QString expected;
  };
  const QString made = base.filePath("made");
  // The order of the rows matters: the second creates the folder that the third finds. With me + 1
  // even a newly made fallback fails, since this process owns it.
  const Case cases[] = {
      {"the runtime folder", runtime, made, me, runtime},
      {"no runtime folder: a private one is made", "", made, me, made},
      {"the one made before", "", made, me, made},
      {"runtime folder open to others", open, base.filePath("made2"), me, base.filePath("made2")},
      {"runtime folder of another user", runtime, base.filePath("made3"), me + 1, ""},
      {"fallback open to others", "", open, me, ""},
      {"fallback writable by all", shared, shared, me, ""},
      {"fallback a link to a private folder", "", base.filePath("link"), me, ""},
      {"fallback a plain file", "", base.filePath("file"), me, ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PrivateSocketFolder(c.runtimeDir, c.fallback, c.user), c.expected) << c.what;
  }
  struct stat info {};
  ASSERT_EQ(stat(QFile::encodeName(made).constData(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0700u);
}

TEST(SingleInstance, SocketLiesInTheUsersRuntimeFolder) {
  QTemporaryDir base;
  const QString runtime = MakeFolder(base.filePath("runtime"), 0700);
  const QByteArray saved = qgetenv("XDG_RUNTIME_DIR");
  qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime));
  const SingleInstance instance(QStringLiteral("Rilvex Class"));
  // A null array means the variable was not set, an empty one that it was set to nothing; the two
  // are restored differently. ServerName is asked for only afterwards, so it must have been
  // settled in the constructor.
  if (saved.isNull()) {
    qunsetenv("XDG_RUNTIME_DIR");
  } else {
    qputenv("XDG_RUNTIME_DIR", saved);
  }
  EXPECT_EQ(instance.ServerName(), runtime + QStringLiteral("/Rilvex Class"));
}

TEST(SingleInstance, AnythingLeftInPlaceOfTheSocketIsReplaced) {
  QTemporaryDir base;
  const QString folder = MakeFolder(base.filePath("private"), 0700);
  const QString name = UniqueName();
  {
    // A socket bound and never removed, as a crashed copy leaves it.
    const QByteArray stale = QFile::encodeName(folder + '/' + name + "-stale");
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // Strictly less, so that a zero byte of the cleared address still ends the path.
    ASSERT_LT(static_cast<std::size_t>(stale.size()), sizeof address.sun_path);
    std::memcpy(address.sun_path, stale.constData(), static_cast<std::size_t>(stale.size()));
    const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    close(fd);
    ASSERT_TRUE(QFileInfo::exists(QFile::decodeName(stale)));
  }
  QFile plain(folder + '/' + name);
  ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
  plain.close();

  // First a plain file lies at the socket's path, then the stale socket; neither may answer, and
  // Listen has to take the path over.
  for (const QString& taken : {name, name + "-stale"}) {
    SingleInstance first(taken, folder, getuid());
    EXPECT_FALSE(first.AskRunningCopy()) << taken.toStdString();
    ASSERT_TRUE(first.Listen()) << taken.toStdString();
    int activations = 0;
    QObject::connect(&first, &SingleInstance::ActivationRequested, [&] { ++activations; });
    EXPECT_TRUE(SingleInstance(taken, folder, getuid()).AskRunningCopy());
    ProcessEventsFor(300);
    EXPECT_EQ(activations, 1) << taken.toStdString();
  }
}

TEST(SingleInstance, NeitherEndObeysAPeerOfAnotherUser) {
  QTemporaryDir base;
  const QString folder = MakeFolder(base.filePath("private"), 0700);
  const unsigned me = getuid();
  const unsigned other = me + 1;

  // The server runs as this user: a client expecting another one does not believe it.
  SingleInstance mine(UniqueName(), folder, me);
  ASSERT_TRUE(mine.Listen());
  // The last constructor argument is the user expected at the other end; the name is cut from the
  // server's full path.
  EXPECT_FALSE(
      SingleInstance(QFileInfo(mine.ServerName()).fileName(), folder, other).AskRunningCopy());

  // The server expects another user: this user's request is dropped.
  SingleInstance theirs(UniqueName(), folder, other);
  ASSERT_TRUE(theirs.Listen());
  int activations = 0;
  QObject::connect(&theirs, &SingleInstance::ActivationRequested, [&] { ++activations; });
  // The result is not checked, because only what the server does with the request counts here.
  SingleInstance(QFileInfo(theirs.ServerName()).fileName(), folder, me).AskRunningCopy();
  ProcessEventsFor(300);
  EXPECT_EQ(activations, 0);

  QLocalSocket socket;
  socket.connectToServer(mine.ServerName());
  ASSERT_TRUE(socket.waitForConnected(1000));
  EXPECT_EQ(PeerUser(socket.socketDescriptor()), me);
  EXPECT_EQ(PeerUser(-1), std::nullopt);
}

#endif

}  // namespace
}  // namespace rilvex
