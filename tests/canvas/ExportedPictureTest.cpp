#include "PictureComparison.h"

#include "canvas/files/PictureFile.h"

#include <QFile>
#include <QFontDatabase>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include <algorithm>
#include <iostream>
#include <vector>

namespace canvas {
namespace {

using driver::OnWhite;
using driver::PicturesLookAlike;
using driver::PicturesMatch;

// Logical units of the page to a pixel of the pictures compared.
constexpr double kScale = 0.4;

// poppler fits the edges of lines to whole pixels, and JPEG keeps colour at
// half the resolution of lightness: either takes a pixel further from the
// PNG than antialiasing does, though not as far as a missing fill, text or
// object, a wrong colour or an object three pixels away.
constexpr int kLooseTolerance = 96;

// The demo's star, which crosses itself: the nonzero rule fills its centre.
const std::vector<Point> kStar = {{855, 100}, {890, 400}, {820, 200}, {890, 200}, {820, 400}, {855, 100}};

DrawingObject Sample(ObjectKind kind, int i, const LineAttributes& line, const FillAttributes& fill) {
  const double left = 20 + i * 97;
  DrawingObject object = MakeObject(kind, {left, 100}, {left + 70, 400}, line, fill);
  if (kind == ObjectKind::Polyline) {
    object.points = {{left, 100}, {left, 400}, {left + 35, 200}, {left + 70, 400}, {left + 70, 100}};
    FitBoxToPoints(object);
  }
  return object;
}

DrawingObject Text(Point first, Point second, const TextAttributes& text) {
  DrawingObject object = MakeObject(ObjectKind::Text, first, second, {0x000000, 3, 0}, {});
  object.text = text;
  return object;
}

// One object of every kind on a page with a gradient, as the demo lays out
// its samples, with every line style and a line width of a pixel or more at
// kScale (or a cosmetic one: a PDF reader draws a line thinner than a pixel
// a whole pixel wide, which the bitmaps do not), solid fills and every
// hatch, turned shapes and texts that are aligned, wrapped, framed and
// turned.
// The star is the object under the mouse, with its hover highlight; the
// rectangle and the caption are selected.
Drawing EveryKindOfObject(int& star) {
  Drawing drawing;
  PictureSettings& picture = drawing.Picture();
  picture.picBackColor = 0xE0FFFF;
  picture.picBorderColor = 0xF0D0B0;
  picture.gradientStyle = 2;
  picture.backColor = 0x909090;

  constexpr Colour kNavy = 0x800000;
  drawing.Add(Sample(ObjectKind::Line, 0, {kNavy, 4, 0}, {}));
  DrawingObject rectangle = Sample(ObjectKind::Rectangle, 1, {kNavy, 5, 1}, {0x00FFFF, 0});
  rectangle.selected = true;
  drawing.Add(rectangle);
  drawing.Add(Sample(ObjectKind::RoundedRectangle, 2, {0xA02000, 9, 2}, {0xFF00FF, 0}));
  drawing.Add(Sample(ObjectKind::Ellipse, 3, {0xB03000, 13, 3}, {0xFFFF00, 0}));
  drawing.Add(Sample(ObjectKind::Arc, 4, {0xC04000, 0, 4}, {}));
  drawing.Add(Sample(ObjectKind::Sector, 5, {0xD05000, 5, 0}, {0x00A0FF, 2}));
  drawing.Add(Sample(ObjectKind::Chord, 6, {0xE06000, 9, 1}, {0x008000, 6}));
  drawing.Add(Sample(ObjectKind::Polyline, 7, {0xF07000, 13, 2}, {}));
  DrawingObject polygon = Sample(ObjectKind::Polygon, 8, {0x008000, 3, 0}, {0x0000FF, 0});
  polygon.points = kStar;
  FitBoxToPoints(polygon);
  polygon.hotSpot = kHotSpotHighlight;
  star = drawing.Add(polygon);

  DrawingObject link = MakeObject(ObjectKind::Link, {40, 600}, {300, 470}, {0x006000, 5, 0}, {});
  link.link = {2, 40, 30, 1};
  link.tag = "a link";
  drawing.Add(link);
  DrawingObject turned = MakeObject(ObjectKind::Rectangle, {350, 480}, {600, 620}, {0x008000, 6, 1}, {0x0080FF, 4});
  turned.rotation = 20;
  drawing.Add(turned);
  DrawingObject turnedEllipse =
      MakeObject(ObjectKind::Ellipse, {640, 470}, {960, 560}, {0x404040, 0, 0}, {0xFF8080, 5});
  turnedEllipse.rotation = -30;
  drawing.Add(turnedEllipse);

  DrawingObject caption = Text({100, 800}, {900, 980}, {"  Click to paint  ", "Arial", 12, true, 0, 0x0000C0, 2, 1, 0});
  caption.selected = true;
  drawing.Add(caption);
  DrawingObject framed =
      Text({620, 600}, {980, 760}, {"Turned text", "DejaVu Sans", 14, false, 150, 0x800080, 1, 0, 1});
  framed.line = {0xFF0000, 3, 0};
  framed.fill = {0xC0C0C0, 7};
  drawing.Add(framed);
  DrawingObject wrapped =
      Text({40, 640}, {560, 780}, {"A long line of text that wraps inside its box", "Arial", 10, false, 0, 0, 3, 2, 2});
  wrapped.fill = {0xC0C0C0, 3};
  drawing.Add(wrapped);
  return drawing;
}

testing::AssertionResult Save(const Drawing& drawing, const ExportRequest& request, const QString& path) {
  std::string error;
  if (!SavePictureFile(drawing, request, path, error)) {
    return testing::AssertionFailure() << error;
  }
  return testing::AssertionSuccess();
}

// The font set under test, when a test runs under one (FONTCONFIG_FILE),
// names the families it brings in FONT_SET_FAMILIES, separated by commas:
// a set whose fonts are not installed would test nothing.
testing::AssertionResult FontSetIsInstalled() {
  const QStringList installed = QFontDatabase::families();
  for (const QString& family : qEnvironmentVariable("FONT_SET_FAMILIES").split(',', Qt::SkipEmptyParts)) {
    const bool found = std::any_of(installed.begin(), installed.end(), [&](const QString& name) {
      return name == family || name.startsWith(family + " [");
    });
    if (!found) {
      return testing::AssertionFailure() << "The font set lacks " << family.toStdString()
                                         << ": install its fonts (scripts/setup.sh does).";
    }
  }
  return testing::AssertionSuccess();
}

struct ExportCase {
  const char* what;
  std::int32_t options;
  Box area;
};

const ExportCase kExports[] = {
    {"the page", 0, {0, 0, 1000, 1000}},
    {"a clip as on screen", kExportClip | kExportAsOnScreen, {150, 50, 850, 550}},
    {"a transparent page", kExportTransparent, {0, 0, 1000, 1000}},
};

// How a picture type is read back: by an independent reader run as a
// child process, or by Qt for the bitmaps.
struct Reader {
  PictureType type;
  const char* name;
  // The program and the Debian package it comes in; none for Qt.
  const char* program = nullptr;
  const char* package = nullptr;
  // Pixel for pixel the PNG on white, rather than alike within a tolerance
  // (see PicturesLookAlike), where the PNG is opaque. Over a transparent
  // page the PNG's glyphs are blended onto nothing, and Qt blends the
  // glyphs of PostScript-outline faces (URW's, which stand for Arial where
  // Liberation is missing) with gamma correction, which comes out
  // differently over nothing than over white.
  bool exact = false;
  int tolerance = driver::kRendererTolerance;
};

std::ostream& operator<<(std::ostream& out, const Reader& reader) { return out << reader.name; }

class ExportedPictureTest : public testing::TestWithParam<Reader> {
protected:
  void SetUp() override {
    ASSERT_TRUE(folder_.isValid());
    ASSERT_TRUE(FontSetIsInstalled());
  }

  void TearDown() override {
    if (HasFailure()) {
      folder_.setAutoRemove(false);
      std::cerr << "The pictures are kept in " << folder_.path().toStdString() << "\n";
    }
  }

  // The picture in the file, as the reader shows it at the size in pixels.
  testing::AssertionResult Read(const QString& path, QSize size, QImage& picture) {
    const Reader& reader = GetParam();
    QString shown = path;
    if (reader.program != nullptr) {
      shown = path + ".png";
      const QString width = QString::number(size.width());
      const QString height = QString::number(size.height());
      const QStringList arguments =
          reader.type == PictureType::Svg
              ? QStringList{"--width", width, "--height", height, "--format", "png", "--output", shown, path}
              : QStringList{"-png", "-singlefile", "-scale-to-x", width, "-scale-to-y", height, path, path};
      if (testing::AssertionResult ran = Run(reader, arguments); !ran) {
        return ran;
      }
    }
    picture = QImage(shown);
    if (picture.isNull()) {
      return testing::AssertionFailure() << "Qt cannot read " << shown.toStdString();
    }
    return testing::AssertionSuccess();
  }

  QTemporaryDir folder_;

private:
  static testing::AssertionResult Run(const Reader& reader, const QStringList& arguments) {
    const QString program = QStandardPaths::findExecutable(reader.program);
    if (program.isEmpty()) {
      return testing::AssertionFailure() << "The picture reader " << reader.program
                                         << " is missing: install the Debian package " << reader.package
                                         << " (scripts/setup.sh does).";
    }
    QProcess process;
    process.start(program, arguments);
    constexpr int kDeadlineMs = 60000;
    if (!process.waitForFinished(kDeadlineMs) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0) {
      return testing::AssertionFailure() << reader.program << " " << arguments.join(' ').toStdString()
                                         << " failed: " << process.errorString().toStdString() << "\n"
                                         << process.readAllStandardError().toStdString();
    }
    return testing::AssertionSuccess();
  }
};

TEST_P(ExportedPictureTest, ShowsWhatThePngShows) {
  int star = 0;
  const Drawing drawing = EveryKindOfObject(star);
  const Reader& reader = GetParam();
  for (const ExportCase& exported : kExports) {
    SCOPED_TRACE(exported.what);
    ExportRequest request{PictureType::Png, exported.area, kScale, kScale, exported.options, star};
    const QString name = QString(exported.what).replace(' ', '-');
    const QString pngPath = folder_.filePath(name + ".png");
    const QString path = folder_.filePath(name + "." + reader.name);
    ASSERT_TRUE(Save(drawing, request, pngPath));
    request.type = reader.type;
    ASSERT_TRUE(Save(drawing, request, path));

    const QImage png(pngPath);
    QImage picture;
    ASSERT_TRUE(Read(path, png.size(), picture));
    if (reader.exact && (exported.options & kExportTransparent) == 0) {
      EXPECT_TRUE(PicturesMatch(picture.convertToFormat(QImage::Format_RGB32), OnWhite(png)));
    } else {
      EXPECT_TRUE(PicturesLookAlike(png, picture, reader.tolerance));
    }
  }
}

INSTANTIATE_TEST_SUITE_P(EveryType, ExportedPictureTest,
                         testing::Values(Reader{PictureType::Svg, "svg", "rsvg-convert", "librsvg2-bin"},
                                         Reader{PictureType::Pdf, "pdf", "pdftoppm", "poppler-utils", false,
                                                kLooseTolerance},
                                         Reader{PictureType::Bmp, "bmp", nullptr, nullptr, true},
                                         Reader{PictureType::Jpeg, "jpg", nullptr, nullptr, false, kLooseTolerance}),
                         [](const testing::TestParamInfo<Reader>& reader) { return std::string(reader.param.name); });

// The family lists of an SVG picture's font-family attributes, each name
// unquoted.
std::vector<QStringList> FontFamiliesIn(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    ADD_FAILURE() << "cannot read " << path.toStdString();
    return {};
  }
  std::vector<QStringList> lists;
  QXmlStreamReader svg(&file);
  while (!svg.atEnd()) {
    if (svg.readNext() != QXmlStreamReader::StartElement || !svg.attributes().hasAttribute("font-family")) {
      continue;
    }
    QStringList names;
    for (const QString& name : svg.attributes().value("font-family").toString().split(',')) {
      const QString trimmed = name.trimmed();
      names.append(trimmed.startsWith('\'') || trimmed.startsWith('"') ? trimmed.mid(1, trimmed.size() - 2) : trimmed);
    }
    lists.push_back(names);
  }
  EXPECT_FALSE(svg.hasError()) << svg.errorString().toStdString();
  return lists;
}

// The names of the family that fontconfig, which the readers of an SVG
// ask, finds for a family name.
QStringList FontconfigFamiliesFor(QString name) {
  const QString program = QStandardPaths::findExecutable("fc-match");
  if (program.isEmpty()) {
    ADD_FAILURE() << "fc-match is missing: install the Debian package fontconfig (scripts/setup.sh does).";
    return {};
  }
  // Characters that fontconfig's pattern syntax gives a meaning of its own.
  for (const QChar special : {'\\', '-', ':', ','}) {
    name.replace(special, QStringLiteral("\\") + special);
  }
  QProcess process;
  process.start(program, {"--format=%{family}", name});
  constexpr int kDeadlineMs = 60000;
  if (!process.waitForFinished(kDeadlineMs) || process.exitCode() != 0) {
    ADD_FAILURE() << "fc-match failed: " << process.readAllStandardError().toStdString();
    return {};
  }
  return QString::fromUtf8(process.readAllStandardOutput()).split(',');
}

// Another program that shows the picture finds each face by the name the
// picture gives it, and where it lacks the face, a generic family rather
// than the first face fontconfig ranks.
TEST(SvgFonts, NameFamiliesThatOtherProgramsFindWithAGenericFamilyLast) {
  ASSERT_TRUE(FontSetIsInstalled());
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  int star = 0;
  const QString path = folder.filePath("fonts.svg");
  ASSERT_TRUE(Save(EveryKindOfObject(star), {PictureType::Svg, {0, 0, 1000, 1000}, kScale, kScale, 0, star}, path));

  const std::vector<QStringList> lists = FontFamiliesIn(path);
  ASSERT_FALSE(lists.empty());
  const QStringList generic = {"sans-serif", "serif", "monospace"};
  for (const QStringList& names : lists) {
    SCOPED_TRACE(names.join(", ").toStdString());
    ASSERT_GE(names.size(), 2);
    EXPECT_TRUE(generic.contains(names.back()));
    EXPECT_TRUE(FontconfigFamiliesFor(names.front()).contains(names.front()));
  }
}

} // namespace
} // namespace canvas
