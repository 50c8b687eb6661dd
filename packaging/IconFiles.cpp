// Writes the program icon as the PNG files of the hicolor theme, or as the one .ico
// file Windows takes for the program and its file types:
//   rilvex-icons OUTDIR        ->  OUTDIR/NxN/apps/rilvex.png
//   rilvex-icons --ico FILE    ->  FILE, sizes 16 to 256
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QtEndian>
#include <cstdio>

#include "AppIcon.h"

namespace {

void Append16(QByteArray& out, quint16 value) {
  const quint16 little = qToLittleEndian(value);
  out.append(reinterpret_cast<const char*>(&little), 2);
}
void Append32(QByteArray& out, quint32 value) {
  const quint32 little = qToLittleEndian(value);
  out.append(reinterpret_cast<const char*>(&little), 4);
}

// One image of the .ico: PNG at 256, else the bitmap form every reader of icons knows
// (bottom-up BGRA rows, then an all-clear mask).
QByteArray IconImage(int size) {
  const QImage image = rilvex::AppIconImage(size).convertToFormat(QImage::Format_ARGB32);
  QByteArray data;
  if (size >= 256) {
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return data;
  }
  Append32(data, 40);
  Append32(data, static_cast<quint32>(size));
  Append32(data, static_cast<quint32>(size * 2));  // the colours and the mask
  Append16(data, 1);
  Append16(data, 32);
  for (int i = 0; i < 6; ++i) Append32(data, 0);
  for (int y = size - 1; y >= 0; --y) {
    const auto* row = reinterpret_cast<const quint32*>(image.constScanLine(y));
    for (int x = 0; x < size; ++x) Append32(data, row[x]);  // ARGB32 is BGRA in memory
  }
  const int maskRow = (size + 31) / 32 * 4;
  data.append(QByteArray(maskRow * size, '\0'));
  return data;
}

bool WriteIco(const QString& path) {
  const int sizes[] = {16, 24, 32, 48, 64, 128, 256};
  constexpr int kCount = sizeof sizes / sizeof *sizes;
  QByteArray head;
  QByteArray images;
  Append16(head, 0);
  Append16(head, 1);  // an icon
  Append16(head, kCount);
  for (const int size : sizes) {
    const QByteArray image = IconImage(size);
    head.append(static_cast<char>(size % 256));
    head.append(static_cast<char>(size % 256));
    head.append('\0');
    head.append('\0');
    Append16(head, 1);
    Append16(head, 32);
    Append32(head, static_cast<quint32>(image.size()));
    Append32(head, static_cast<quint32>(6 + 16 * kCount + images.size()));
    images += image;
  }
  QFile file(path);
  return file.open(QIODevice::WriteOnly) && file.write(head + images) == head.size() + images.size();
}

}  // namespace

int main(int argc, char* argv[]) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  if (argc == 3 && QByteArray(argv[1]) == "--ico") {
    if (WriteIco(QString::fromLocal8Bit(argv[2]))) return 0;
    std::fprintf(stderr, "rilvex-icons: cannot write %s\n", argv[2]);
    return 1;
  }
  if (argc != 2) {
    std::fputs("usage: rilvex-icons OUTDIR | --ico FILE\n", stderr);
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
