#include "canvas/files/PictureFile.h"

#include "canvas/files/DrawingFile.h"
#include "canvas/painting/DrawingPainter.h"

#include <QBuffer>
#include <QFile>
#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>
#include <QImage>
#include <QImageWriter>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QSaveFile>
#include <QSvgGenerator>

#include <cmath>
#include <limits>

namespace canvas {

namespace {

// Drawing files larger than this are refused unread.
constexpr qint64 kMaxDrawingFileBytes = 1LL << 30;

struct PaperSize {
  double width;
  double height;
};

// The area's size on paper in millimetres: from OrigWidth and OrigHeight
// when they are set, else by the drawing's measure.
PaperSize PaperSizeOf(const Drawing& drawing, const Box& area) {
  const PictureSettings& picture = drawing.Picture();
  const auto measure = [](double span, double pageSpan, double paper) {
    return paper > 0 ? span / pageSpan * paper : span * kMillimetresPerUnit;
  };
  return {measure(area.Width(), picture.picWidth, picture.origWidth),
          measure(area.Height(), picture.picHeight, picture.origHeight)};
}

bool IsBitmap(PictureType type) {
  return type == PictureType::Png || type == PictureType::Bmp || type == PictureType::Jpeg;
}

PaintRequest PaintRequestFor(const ExportRequest& request, QSize pixels) {
  const ViewTransform transform(pixels.width() / request.area.Width(), pixels.height() / request.area.Height(),
                                {request.area.left, request.area.top});
  const bool asOnScreen = (request.options & kExportAsOnScreen) != 0;
  PaintRequest paint{transform, QRectF(QPointF(0, 0), QSizeF(pixels))};
  paint.controlLook = asOnScreen;
  paint.pageBackground = (request.options & kExportTransparent) == 0;
  paint.hovered = asOnScreen ? request.hovered : 0;
  paint.selectionHandles = asOnScreen;
  paint.antialiased = (request.options & kExportAliased) == 0;
  paint.pixelGrid = !IsBitmap(request.type);
  return paint;
}

// The picture's size in whole pixels: a bitmap's own, and for a vector
// picture the grid on which it lays out what a bitmap ties to pixels (see
// PaintRequest::pixelGrid), so that every type maps the area onto the same
// pixels.
bool PixelSizeOf(const ExportRequest& request, QSize& size, std::string& error) {
  const double width = std::ceil(request.area.Width() * request.scaleX);
  const double height = std::ceil(request.area.Height() * request.scaleY);
  if (!(width >= 1 && height >= 1)) {
    error = "The area to save is empty.";
    return false;
  }
  // A vector picture's grid is bounded only by the whole numbers it is
  // laid out in.
  const bool bitmap = IsBitmap(request.type);
  const double maxSide = bitmap ? kMaxExportSide : std::numeric_limits<int>::max();
  if (width > maxSide || height > maxSide || (bitmap && width * height > kMaxExportPixels)) {
    error = "The picture would measure " + std::to_string(static_cast<long long>(width)) + " x " +
            std::to_string(static_cast<long long>(height)) + " pixels; the control writes at most " +
            std::to_string(static_cast<long long>(maxSide)) + " pixels a side" +
            (bitmap ? " and " + std::to_string(kMaxExportPixels) + " pixels in all." : ".");
    return false;
  }
  size = QSize(static_cast<int>(width), static_cast<int>(height));
  return true;
}

bool WriteBitmap(const Drawing& drawing, const ExportRequest& request, QIODevice& device, std::string& error) {
  QSize size;
  if (!PixelSizeOf(request, size, error)) {
    return false;
  }
  const bool hasAlpha = request.type == PictureType::Png;
  QImage image(size, hasAlpha ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
  if (image.isNull()) {
    error = "There is not enough memory for the picture.";
    return false;
  }
  image.fill(hasAlpha ? Qt::transparent : Qt::white);
  const PaperSize paper = PaperSizeOf(drawing, request.area);
  image.setDotsPerMeterX(static_cast<int>(std::lround(size.width() / (paper.width / 1000))));
  image.setDotsPerMeterY(static_cast<int>(std::lround(size.height() / (paper.height / 1000))));
  {
    QPainter painter(&image);
    DrawingPainter(drawing).Paint(painter, PaintRequestFor(request, size));
  }
  static constexpr std::pair<PictureType, const char*> kFormats[] = {
      {PictureType::Png, "PNG"}, {PictureType::Bmp, "BMP"}, {PictureType::Jpeg, "JPEG"}};
  const char* format = "PNG";
  for (const auto& [type, name] : kFormats) {
    if (type == request.type) {
      format = name;
    }
  }
  QImageWriter writer(&device, format);
  if (!writer.write(image)) {
    error = writer.errorString().toStdString();
    return false;
  }
  return true;
}

// A family name as CSS writes it: bare where its words are identifiers,
// else quoted.
QString CssFamilyName(const QString& family) {
  static const QRegularExpression identifiers(QStringLiteral(R"(^[A-Za-z_][\w-]*( [A-Za-z_][\w-]*)*$)"));
  if (identifiers.match(family).hasMatch()) {
    return family;
  }
  QString escaped = family;
  escaped.replace('\\', QStringLiteral("\\\\")).replace('\'', QStringLiteral("\\'"));
  return '\'' + escaped + '\'';
}

// The family of the face that Qt shows for a family name, which may be one
// that only Qt knows: its default "Sans Serif", or a face that several
// foundries offer under one family, named with the foundry in brackets
// ("Nimbus Sans [urw]"). Readers of the picture find the family by the
// name that the font and fontconfig give it, and take the generic family
// after it where they lack the face: monospace for a face of fixed pitch,
// else sans-serif (Qt does not tell serif faces from the others).
QString FamiliesForReaders(const QString& qtFamily) {
  static const QRegularExpression foundry(QStringLiteral(R"(\s*\[[^\]]*\]\s*$)"));
  const QString face = QFontInfo(QFont(qtFamily)).family();
  const QString generic =
      QFontDatabase::isFixedPitch(face) ? QStringLiteral("monospace") : QStringLiteral("sans-serif");
  return CssFamilyName(QString(face).remove(foundry)) + QStringLiteral(", ") + generic;
}

// Rewrites the font-family attributes that QSvgGenerator writes with Qt's
// name of the face (unescaped, as Qt writes it).
QByteArray WithFamiliesForReaders(const QByteArray& svg) {
  static const QRegularExpression attribute(QStringLiteral(R"re(font-family="([^"]*)")re"));
  const QString text = QString::fromUtf8(svg);
  QString rewritten;
  qsizetype copied = 0;
  for (const QRegularExpressionMatch& match : attribute.globalMatch(text)) {
    rewritten += QStringView(text).mid(copied, match.capturedStart() - copied);
    rewritten += QStringLiteral("font-family=\"") + FamiliesForReaders(match.captured(1)).toHtmlEscaped() + '"';
    copied = match.capturedEnd();
  }
  rewritten += QStringView(text).mid(copied);
  return rewritten.toUtf8();
}

bool WriteSvg(const Drawing& drawing, const ExportRequest& request, QIODevice& device, std::string& error) {
  QSize pixels;
  if (!PixelSizeOf(request, pixels, error)) {
    return false;
  }
  const PaperSize paper = PaperSizeOf(drawing, request.area);
  QByteArray svg;
  QBuffer generated(&svg);
  QSvgGenerator generator;
  generator.setOutputDevice(&generated);
  generator.setSize(pixels);
  generator.setViewBox(QRectF(QPointF(0, 0), QSizeF(pixels)));
  generator.setResolution(static_cast<int>(std::lround(pixels.width() / (paper.width / kMillimetresPerInch))));
  generator.setTitle(QStringLiteral("MetaDraw drawing"));
  QPainter painter(&generator);
  DrawingPainter(drawing).Paint(painter, PaintRequestFor(request, pixels));
  if (!painter.end()) {
    return false;
  }
  const QByteArray forReaders = WithFamiliesForReaders(svg);
  return device.write(forReaders) == forReaders.size();
}

bool WritePdf(const Drawing& drawing, const ExportRequest& request, QIODevice& device, std::string& error) {
  QSize pixels;
  if (!PixelSizeOf(request, pixels, error)) {
    return false;
  }
  const PaperSize paper = PaperSizeOf(drawing, request.area);
  QPdfWriter writer(&device);
  writer.setTitle(QStringLiteral("MetaDraw drawing"));
  writer.setPageMargins(QMarginsF(0, 0, 0, 0));
  if (!writer.setPageSize(QPageSize(QSizeF(paper.width, paper.height), QPageSize::Millimeter))) {
    error = "The picture's size does not make a PDF page.";
    return false;
  }
  QPainter painter;
  if (!painter.begin(&writer)) {
    error = "The PDF cannot be started.";
    return false;
  }
  // The page is painted in the pixels of the picture's bitmap peer, which
  // the view transformation spreads over the page.
  painter.setWindow(QRect(QPoint(0, 0), pixels));
  DrawingPainter(drawing).Paint(painter, PaintRequestFor(request, pixels));
  return painter.end();
}

// Writes every byte. A write that stops short (a full disk) is tried again
// for the rest, which then fails outright with the system's reason.
bool WriteAll(QFileDevice& file, const QByteArray& bytes) {
  qint64 done = 0;
  while (done < bytes.size()) {
    const qint64 written = file.write(bytes.constData() + done, bytes.size() - done);
    if (written <= 0) {
      return false;
    }
    done += written;
  }
  return true;
}

} // namespace

bool IsPictureType(std::int64_t code) {
  return std::find(kPictureTypeCodes.begin(), kPictureTypeCodes.end(), code) != kPictureTypeCodes.end();
}

std::string PictureTypeList() {
  std::string list;
  for (std::size_t i = 0; i < kPictureTypes.size(); ++i) {
    list += (i == 0                          ? ""
             : i + 1 == kPictureTypes.size() ? " and "
                                             : ", ") +
            std::to_string(static_cast<std::int32_t>(kPictureTypes[i].type)) + " (" +
            std::string(kPictureTypes[i].name) + ")";
  }
  return list;
}

bool WriteAtomically(const QString& path, const std::function<bool(QIODevice&, std::string&)>& write,
                     std::string& error) {
  const std::string cannotWrite = "Cannot write " + path.toStdString() + ": ";
  // Unbuffered, so that a write the disk refuses fails at once and not in
  // the commit, which would put the cut-off file in place all the same.
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
    error = cannotWrite + file.errorString().toStdString();
    return false;
  }
  // The picture is made in memory first, so that the writers of the formats,
  // which cannot tell why a write failed, never meet a failing disk.
  QByteArray content;
  QBuffer memory(&content);
  memory.open(QIODevice::WriteOnly);
  if (!write(memory, error)) {
    file.cancelWriting();
    error = cannotWrite + error;
    return false;
  }
  if (!WriteAll(file, content) || !file.commit()) {
    error = cannotWrite + file.errorString().toStdString();
    file.cancelWriting();
    return false;
  }
  return true;
}

bool SavePictureFile(const Drawing& drawing, const ExportRequest& request, const QString& path, std::string& error) {
  if (request.type != PictureType::Drawing && !(request.area.Width() > 0 && request.area.Height() > 0)) {
    error = "The area to save is empty.";
    return false;
  }
  return WriteAtomically(
      path,
      [&](QIODevice& device, std::string& problem) {
        switch (request.type) {
        case PictureType::Drawing: {
          const QByteArray bytes = SerializeDrawing(drawing);
          if (device.write(bytes) != bytes.size()) {
            problem = device.errorString().toStdString();
            return false;
          }
          return true;
        }
        case PictureType::Svg:
          return WriteSvg(drawing, request, device, problem);
        case PictureType::Pdf:
          return WritePdf(drawing, request, device, problem);
        default:
          return WriteBitmap(drawing, request, device, problem);
        }
      },
      error);
}

std::optional<Drawing> LoadDrawingFile(const QString& path, std::string& error) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    error = "Cannot read " + path.toStdString() + ": " + file.errorString().toStdString();
    return std::nullopt;
  }
  if (file.size() > kMaxDrawingFileBytes) {
    error = "Cannot read " + path.toStdString() + ": the file is too large for a drawing file.";
    return std::nullopt;
  }
  std::optional<Drawing> drawing = ParseDrawing(file.readAll(), error);
  if (!drawing) {
    error = "Cannot read " + path.toStdString() + ": " + error;
  }
  return drawing;
}

} // namespace canvas
