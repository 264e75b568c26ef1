// Renders the program's icon, drawn by hand as SVG, to a square PNG of the
// size the icon theme asks for. Run at build time:
//   render_icon INPUT.svg SIZE OUTPUT.png
#include <QCoreApplication>
#include <QImage>
#include <QImageWriter>
#include <QPainter>
#include <QSvgRenderer>

#include <cstdio>

namespace {

QImage Rendered(QSvgRenderer& renderer, int size) {
  QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  renderer.render(&painter);
  return image;
}

} // namespace

int main(int argc, char** argv) {
  QCoreApplication application(argc, argv);
  bool sizeRead = false;
  const int size = argc == 4 ? QString::fromLocal8Bit(argv[2]).toInt(&sizeRead) : 0;
  if (!sizeRead || size <= 0) {
    std::fprintf(stderr, "usage: %s INPUT.svg SIZE OUTPUT.png\n", argv[0]);
    return 2;
  }
  QSvgRenderer renderer(QString::fromLocal8Bit(argv[1]));
  if (!renderer.isValid()) {
    std::fprintf(stderr, "cannot read the SVG picture %s\n", argv[1]);
    return 1;
  }
  QImageWriter writer(QString::fromLocal8Bit(argv[3]), "png");
  if (!writer.write(Rendered(renderer, size))) {
    std::fprintf(stderr, "cannot write %s: %s\n", argv[3], qPrintable(writer.errorString()));
    return 1;
  }
  return 0;
}
