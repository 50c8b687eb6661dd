// Writes the program icon as the PNG files of the hicolor theme:
//   rilvex-icons OUTDIR  ->  OUTDIR/NxN/apps/rilvex.png
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <cstdio>

#include "AppIcon.h"

int main(int argc, char* argv[]) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  if (argc != 2) {
    std::fputs("usage: rilvex-icons OUTDIR\n", stderr);
    return 2;
  }
  const QDir out(QString::fromLocal8Bit(argv[1]));
  for (int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
    const QString folder = QStringLiteral("%1x%1/apps").arg(size);
    if (!out.mkpath(folder) ||
        !rilvex::AppIconImage(size).save(out.filePath(folder + QStringLiteral("/rilvex.png")))) {
      std::fprintf(stderr, "rilvex-icons: cannot write the %dx%d icon\n", size, size);
      return 1;
    }
  }
  return 0;
}
