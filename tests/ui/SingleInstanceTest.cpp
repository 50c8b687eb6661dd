#include "SingleInstance.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QLocalSocket>
#include <QUuid>

namespace rilvex {
namespace {

void ProcessEventsFor(int ms) {
  const QDeadlineTimer deadline(ms);
  while (!deadline.hasExpired()) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

TEST(SingleInstance, SecondStartAsksTheFirstAndOnlyThatRequestCounts) {
  const QString name = QStringLiteral("rilvex-test-") + QUuid::createUuid().toString();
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
  stranger.connectToServer(first.ServerName());
  ASSERT_TRUE(stranger.waitForConnected(1000));
  stranger.write("open /etc/passwd\n");
  stranger.waitForBytesWritten(1000);
  ProcessEventsFor(300);
  EXPECT_EQ(activations, 1);
}

}  // namespace
}  // namespace rilvex
