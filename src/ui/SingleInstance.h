// One running copy per user: the first start listens on a local socket in a folder only
// this user can write to; a second start asks it to come to the front and ends. Each end
// checks that the other runs as the same user before it believes it.
#pragma once

#include <QObject>
#include <QString>
#include <optional>

class QLocalServer;

namespace rilvex {

class SingleInstance : public QObject {
  Q_OBJECT
 public:
  // `name` identifies the program; the socket lies in the user's private folder.
  explicit SingleInstance(const QString& name, QObject* parent = nullptr);
  // The socket in `folder`, obeying only peers that run as `user`.
  SingleInstance(const QString& name, const QString& folder, unsigned user,
                 QObject* parent = nullptr);

  // True when another copy of this user was found and asked to come to the front.
  bool AskRunningCopy();
  // Starts listening; false when that is not possible (the program runs all the same).
  bool Listen();
  // Where the socket lies; empty when no private folder could be had.
  const QString& ServerName() const { return name_; }

 signals:
  void ActivationRequested();

 private:
  void OnConnection();

  QString name_;
  unsigned user_ = 0;
  QLocalServer* server_ = nullptr;
  int connections_ = 0;  // accepted and not yet closed
};

// The folder for the socket: `runtimeDir` when it is a folder of `user` with mode 0700,
// otherwise `fallback`, made with 0700 when missing and checked the same way; empty when
// neither can be trusted (a link, another owner, others may write to it).
QString PrivateSocketFolder(const QString& runtimeDir, const QString& fallback, unsigned user);

// The user at the other end of a connected local socket, when the system tells.
std::optional<unsigned> PeerUser(qintptr descriptor);

}  // namespace rilvex
