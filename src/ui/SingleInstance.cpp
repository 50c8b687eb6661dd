#include "SingleInstance.h"

#include <QDir>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QTimer>

#ifdef Q_OS_UNIX
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>
#endif
#ifdef Q_OS_WIN
#include <windows.h>

#include <vector>
#endif

namespace rilvex {

namespace {

constexpr char kRequest[] = "activate\n";
constexpr int kTimeoutMs = 1000;
// A connection says its one request at once; one that idles is closed, and only a few
// are served at a time, so that nobody can hold the program's descriptors.
constexpr int kIdleMs = 2000;
constexpr int kMaxConnections = 8;

unsigned RunningUser() {
#ifdef Q_OS_UNIX
  return getuid();
#else
  return 0;
#endif
}

#ifdef Q_OS_UNIX
// A folder itself (not a link to one) of `user` that nobody else may write to or list.
bool IsPrivateFolder(const QString& path, unsigned user) {
  struct stat info {};
  if (path.isEmpty() || lstat(QFile::encodeName(path).constData(), &info) != 0) return false;
  return S_ISDIR(info.st_mode) && info.st_uid == user && (info.st_mode & 0777) == 0700;
}
#endif

QString DefaultServerName(const QString& name, unsigned user) {
#ifdef Q_OS_UNIX
  const QString folder = PrivateSocketFolder(
      qEnvironmentVariable("XDG_RUNTIME_DIR"),
      QDir::tempPath() + QStringLiteral("/rilvex-") + QString::number(user), user);
  return folder.isEmpty() ? QString() : folder + QLatin1Char('/') + name;
#else
  Q_UNUSED(user);
  // The user's name keeps users apart; the pipe admits only the user (UserAccessOption).
  return name + QLatin1Char('-') + qEnvironmentVariable("USERNAME");
#endif
}

#ifdef Q_OS_WIN
// The user a process runs as, as its security identifier; empty when it cannot be asked.
std::vector<char> ProcessUser(HANDLE process) {
  HANDLE token = nullptr;
  if (!OpenProcessToken(process, TOKEN_QUERY, &token)) return {};
  DWORD size = 0;
  GetTokenInformation(token, TokenUser, nullptr, 0, &size);
  std::vector<char> user(size);
  const bool ok = size && GetTokenInformation(token, TokenUser, user.data(), size, &size);
  CloseHandle(token);
  if (!ok) return {};
  const PSID sid = reinterpret_cast<TOKEN_USER*>(user.data())->User.Sid;
  const char* bytes = static_cast<const char*>(sid);
  return std::vector<char>(bytes, bytes + GetLengthSid(sid));
}
#endif

bool IsUser(qintptr descriptor, unsigned user) {
#ifdef Q_OS_UNIX
  return PeerUser(descriptor) == user;
#elif defined(Q_OS_WIN)
  // Pipe names are machine-wide, so another user may have made ours: the server must be
  // this user's. Clients are, as the pipe admits no one else (UserAccessOption).
  Q_UNUSED(user);
  const auto pipe = reinterpret_cast<HANDLE>(descriptor);
  DWORD flags = 0;
  ULONG peer = 0;
  if (!GetNamedPipeInfo(pipe, &flags, nullptr, nullptr, nullptr)) return false;
  if (flags & PIPE_SERVER_END) return true;
  if (!GetNamedPipeServerProcessId(pipe, &peer)) return false;
  const HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, peer);
  if (!process) return false;
  const std::vector<char> theirs = ProcessUser(process);
  CloseHandle(process);
  return !theirs.empty() && theirs == ProcessUser(GetCurrentProcess());
#else
  Q_UNUSED(descriptor);
  Q_UNUSED(user);
  return true;
#endif
}

}  // namespace

QString PrivateSocketFolder(const QString& runtimeDir, const QString& fallback, unsigned user) {
#ifdef Q_OS_UNIX
  if (IsPrivateFolder(runtimeDir, user)) return runtimeDir;
  // mkdir never follows a link and fails on anything already there, which is then checked.
  mkdir(QFile::encodeName(fallback).constData(), 0700);
  return IsPrivateFolder(fallback, user) ? fallback : QString();
#else
  Q_UNUSED(runtimeDir);
  Q_UNUSED(fallback);
  Q_UNUSED(user);
  return QString();
#endif
}

std::optional<unsigned> PeerUser(qintptr descriptor) {
#if defined(Q_OS_LINUX)
  struct ucred credentials {};
  socklen_t size = sizeof credentials;
  if (getsockopt(static_cast<int>(descriptor), SOL_SOCKET, SO_PEERCRED, &credentials, &size) != 0)
    return std::nullopt;
  return credentials.uid;
#elif defined(Q_OS_UNIX)
  uid_t uid = 0;
  gid_t gid = 0;
  if (getpeereid(static_cast<int>(descriptor), &uid, &gid) != 0) return std::nullopt;
  return uid;
#else
  Q_UNUSED(descriptor);
  return std::nullopt;
#endif
}

SingleInstance::SingleInstance(const QString& name, QObject* parent)
    : QObject(parent), name_(DefaultServerName(name, RunningUser())), user_(RunningUser()) {}

SingleInstance::SingleInstance(const QString& name, const QString& folder, unsigned user,
                               QObject* parent)
    : QObject(parent), name_(folder + QLatin1Char('/') + name), user_(user) {}

bool SingleInstance::AskRunningCopy() {
  if (name_.isEmpty()) return false;
  QLocalSocket socket;
  socket.connectToServer(name_);
  if (!socket.waitForConnected(kTimeoutMs)) return false;
  // A copy of another user must not make this one end.
  if (!IsUser(socket.socketDescriptor(), user_)) {
    socket.abort();
    return false;
  }
  socket.write(kRequest);
  socket.waitForBytesWritten(kTimeoutMs);
  socket.disconnectFromServer();
  return true;
}

bool SingleInstance::Listen() {
  if (name_.isEmpty()) return false;
  server_ = new QLocalServer(this);
  server_->setSocketOptions(QLocalServer::UserAccessOption);
  if (!server_->listen(name_)) {
    // A socket left behind by a copy that crashed, or a plain file: nobody answered
    // AskRunningCopy, and the folder is this user's alone.
    QLocalServer::removeServer(name_);
    if (!server_->listen(name_)) return false;
  }
  connect(server_, &QLocalServer::newConnection, this, &SingleInstance::OnConnection);
  return true;
}

void SingleInstance::OnConnection() {
  while (QLocalSocket* socket = server_->nextPendingConnection()) {
    connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    if (connections_ >= kMaxConnections || !IsUser(socket->socketDescriptor(), user_)) {
      socket->abort();
      socket->deleteLater();
      continue;
    }
    ++connections_;
    connect(socket, &QObject::destroyed, this, [this] { --connections_; });
    QTimer::singleShot(kIdleMs, socket, [socket] {
      socket->abort();
      socket->deleteLater();
    });
    connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
      // The one request there is; anything else is dropped with the connection.
      const QByteArray request = socket->read(sizeof(kRequest));
      if (request == kRequest) emit ActivationRequested();
      socket->disconnectFromServer();
    });
  }
}

}  // namespace rilvex
