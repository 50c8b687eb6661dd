// The adapters need an application object for fonts and images, but no widgets; they
// run offscreen unless told otherwise, also when ctest lists them.
#include <gtest/gtest.h>

#include <QGuiApplication>

int main(int argc, char* argv[]) {
  ::testing::InitGoogleTest(&argc, argv);
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  return RUN_ALL_TESTS();
}
