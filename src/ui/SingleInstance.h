// One running copy per user: the first start listens on a local socket that only this
// user can reach; a second start asks it to come to the front and ends.
#pragma once

#include <QObject>
#include <QString>

class QLocalServer;

namespace rilvex {

class SingleInstance : public QObject {
  Q_OBJECT
 public:
  // `name` identifies the program; the user's name is added to it.
  explicit SingleInstance(const QString& name, QObject* parent = nullptr);

  // True when another copy was found and asked to come to the front.
  bool AskRunningCopy();
  // Starts listening; false when that is not possible (the program runs all the same).
  bool Listen();
  // The socket's name: the program's and the user's.
  const QString& ServerName() const { return name_; }

 signals:
  void ActivationRequested();

 private:
  void OnConnection();

  QString name_;
  QLocalServer* server_ = nullptr;
};

}  // namespace rilvex
