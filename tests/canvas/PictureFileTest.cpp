/*
 * Tests the drawing file format and the control's picture file calls. DrawingFileTest serializes
 * and parses drawings directly: a drawing that sets every kind and field must round-trip byte for
 * byte, the fuzz seeds must cover exactly the same kinds and JSON keys, and each malformed input
 * must be refused with a reason. PictureFileTest drives SavePicture and LoadPicture through the
 * automation interface in a temporary folder, on two objects added before each test, for loading,
 * merging, saving a selection, every export format and the clipped export. FailedSaveTest makes
 * saves fail through a size limit, a folder without write rights or a folder in the file's place,
 * and checks that whatever was there before stays unchanged with nothing beside it.
 */
#include "ControlDriver.h"

#include "canvas/files/DrawingFile.h"
#include "canvas/files/PictureFile.h"
#include "tests/support/ScopedFileRightsChecked.h"
#include "tests/support/ScopedFileSizeLimit.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QRegularExpression>
#include <QSvgRenderer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <set>

namespace canvas {
namespace {

using namespace canvas::driver;

// A drawing with every kind of object and no attribute at its default.
Drawing EveryKindOfObject() {
  Drawing drawing;
  PictureSettings& picture = drawing.Picture();
  // Every picture setting is given a value, so that a setting the writer or reader dropped would
  // show in the equality check of the round trip.
  picture = {.picLeft = -10,
             .picTop = 20,
             .picWidth = 2000,
             .picHeight = 1500,
             .origWidth = 297,
             .origHeight = 210,
             .picXSize = 800,
             .picYSize = 600,
             .picXOfs = 12.5,
             .picYOfs = -3.25,
             .zoom = 1.5,
             .autoScale = false,
             .scrollBars = 1,
             .backColor = 0x102030,
             .backStyle = 0,
             .borderStyle = 0,
             .transparentBackground = true,
             .picBackColor = 0x405060,
             .picBorderColor = 0x708090,
             .gradientStyle = 3,
             .pageFillStyle = 4,
             .pageLineWidth = 2,
             .pageLineStyle = 1};
  // The kind numbers 1 to 10 and 22; the loop's index i also varies each object's box, colours,
  // styles, text size, link and status.
  const int kinds[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 22};
  for (int i = 0; i < 11; ++i) {
    const auto kind = static_cast<ObjectKind>(kinds[i]);
    // Fractional and tiny coordinates such as 0.1 + i * 100 and 1e-7 must load back equal, so the
    // file has to keep each double exactly.
    DrawingObject object = MakeObject(kind, {0.1 + i * 100, 1e-7}, {i * 100 + 70.25, 300}, {0x010203 * i, i, i % 5},
                                      {0xFFFFFF - i, i % 8});
    // The polyline takes its shape from points; FitBoxToPoints makes its box agree with them, so
    // box and points are consistent in the file.
    if (kind == ObjectKind::Polyline) {
      object.points = {{730, 100}, {730, 400}, {765.5, 200}, {800, 400}, {800, 100}};
      FitBoxToPoints(object);
    }
    // Rotation is set only on kinds for which IsPointKind is false.
    if (!IsPointKind(kind)) {
      object.rotation = -33.75;
    }
    // The text holds quotes, non-ASCII letters, a tab, a backslash and a newline, each of which
    // the JSON writer must escape or encode and the reader must restore.
    object.text = {"Zeichen \"über\" ✓\t\\\n" + std::to_string(i), "DejaVu Sans", 9 + i, true, -450, 0x00AA00, 3, 2, 1};
    object.link = {2, 40 + i, 25, 1};
    object.tag = "tag " + std::to_string(i);
    object.tags = {{"x", "a sample"}, {"colour", ""}};
    object.hotSpot = 15;
    object.move = 14;
    object.highlight = false;
    // Selection alternates with i and status is zero or negative, so both states and signs reach
    // the file.
    object.selected = i % 2 == 0;
    object.status = -7 * i;
    drawing.Add(object);
  }
  return drawing;
}

TEST(DrawingFileTest, EveryObjectAndAttributeLoadsBackExactly) {
  const Drawing drawing = EveryKindOfObject();
  const QByteArray file = SerializeDrawing(drawing);
  std::string error;
  const std::optional<Drawing> loaded = ParseDrawing(file, error);
  ASSERT_TRUE(loaded) << error;
  // The parsed drawing must equal the original, and writing it again must give the very same
  // bytes, so the output depends only on the drawing.
  EXPECT_TRUE(*loaded == drawing);
  EXPECT_EQ(SerializeDrawing(*loaded), file);
}

// The names of the members of every JSON object in a document.
void CollectKeys(const QJsonValue& value, std::set<QString>& keys) {
  // Recurses through objects and arrays alike, so the keys of objects nested inside arrays are
  // collected too.
  if (value.isObject()) {
    const QJsonObject object = value.toObject();
    for (auto member = object.begin(); member != object.end(); ++member) {
      keys.insert(member.key());
      CollectKeys(member.value(), keys);
    }
  } else if (value.isArray()) {
    for (const QJsonValue& element : value.toArray()) {
      CollectKeys(element, keys);
    }
  }
}

// The seeds that fuzz_drawing_file starts from are drawings the control
// saved (written by make_drawing_file_seeds, named by what they hold); the
// inputs its campaigns added are named by their hash. A fuzzer whose seeds
// no longer load never gets past the loader's first check.
TEST(DrawingFileTest, TheFuzzSeedsLoadAndHoldEveryKindAndEveryField) {
  const QDir seeds(FUZZ_DRAWING_FILE_CORPUS);
  const QRegularExpression hash("^[0-9a-f]{40}$");
  std::set<QString> keys;
  std::set<ObjectKind> kinds;
  int loaded = 0;
  for (const QString& name : seeds.entryList(QDir::Files)) {
    // Names of exactly 40 lowercase hex digits are inputs the campaigns added, which need not
    // load; every other file is a seed and must.
    if (hash.match(name).hasMatch()) {
      continue;
    }
    std::string error;
    const std::optional<Drawing> drawing = LoadDrawingFile(seeds.filePath(name), error);
    ASSERT_TRUE(drawing) << name.toStdString() << ": " << error;
    ++loaded;
    for (const DrawingObject& object : drawing->Objects()) {
      kinds.insert(object.kind);
    }
    QFile file(seeds.filePath(name));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The keys come from the seed's raw JSON, read a second time apart from the loader.
    CollectKeys(QJsonDocument::fromJson(file.readAll()).object(), keys);
  }
  EXPECT_GT(loaded, 0);
  std::set<ObjectKind> everyKind;
  std::set<QString> everyKey;
  const Drawing everything = EveryKindOfObject();
  for (const DrawingObject& object : everything.Objects()) {
    everyKind.insert(object.kind);
  }
  CollectKeys(QJsonDocument::fromJson(SerializeDrawing(everything)).object(), everyKey);
  // The sets must be equal: the seeds must reach every kind and every key that EveryKindOfObject
  // writes, and hold no key it does not write.
  EXPECT_EQ(kinds, everyKind);
  EXPECT_EQ(keys, everyKey);
}

TEST(DrawingFileTest, ObjectsAtTheirDefaultsMakeShortEntries) {
  Drawing drawing;
  drawing.Add(MakeObject(ObjectKind::Rectangle, {0, 0}, {10, 10}, {}, {}));
  const QByteArray file = SerializeDrawing(drawing);
  // The closing brace right after fill shows that a rectangle at its defaults writes only kind,
  // box, line and fill, with line [0,1,0] and fill [16777215,0] still written out.
  EXPECT_TRUE(file.contains(R"({"kind":2,"box":[0,0,10,10],"line":[0,1,0],"fill":[16777215,0]})")) << file.data();
}

struct MalformedCase {
  const char* what;
  QByteArray content;
  const char* reason;
};

// Wraps one object in a header that is otherwise valid, so that a parse error can only come from
// that object.
QByteArray WithObject(const char* object) {
  return QByteArray(R"({"format":"MetaDraw drawing","version":1,"picture":{},"objects":[)") + object + "]}";
}

// Each case pairs bad content with a phrase its error message must contain; the truncated case
// cuts a valid file at half its length.
std::vector<MalformedCase> MalformedFiles() {
  const QByteArray good = SerializeDrawing(EveryKindOfObject());
  return {
      {"empty", "", "not a drawing file"},
      {"truncated", good.left(good.size() / 2), "not a drawing file"},
      {"another format", "\x89PNG\r\n\x1a\n", "not a drawing file"},
      {"other JSON", R"({"format":"something else","version":1})", "not a drawing file"},
      {"a later version", R"({"format":"MetaDraw drawing","version":2,"picture":{},"objects":[]})", "version 2"},
      {"no objects", R"({"format":"MetaDraw drawing","version":1,"picture":{}})", "\"objects\" is missing"},
      {"unknown kind", WithObject(R"({"kind":11,"box":[0,0,1,1],"line":[0,1,0],"fill":[0,0]})"), "no object kind 11"},
      {"colour out of range", WithObject(R"({"kind":2,"box":[0,0,1,1],"line":[16777216,1,0],"fill":[0,0]})"),
       "must lie between 0 and 16777215"},
      {"text for a number", WithObject(R"({"kind":2,"box":[0,"a",1,1],"line":[0,1,0],"fill":[0,0]})"),
       "must be a number"},
      {"inside-out box", WithObject(R"({"kind":2,"box":[5,0,1,1],"line":[0,1,0],"fill":[0,0]})"), "top-left"},
      {"far away", WithObject(R"({"kind":2,"box":[0,0,1e300,1],"line":[0,1,0],"fill":[0,0]})"), "must lie between"},
      {"odd points", WithObject(R"({"kind":8,"points":[0,0,1],"line":[0,1,0],"fill":[0,0]})"), "pairs"},
      {"two-point polygon", WithObject(R"({"kind":9,"points":[0,0,1,1],"line":[0,1,0],"fill":[0,0]})"),
       "at least 3 points"},
      {"fractional style", WithObject(R"({"kind":2,"box":[0,0,1,1],"line":[0,1,0.5],"fill":[0,0]})"), "whole number"},
      {"unnamed tag", WithObject(R"({"kind":2,"box":[0,0,1,1],"line":[0,1,0],"fill":[0,0],"tags":[["","v"]]})"),
       "name"},
      {"bad picture", R"({"format":"MetaDraw drawing","version":1,"picture":{"zoom":0},"objects":[]})", "zoom"},
  };
}

TEST(DrawingFileTest, RefusesMalformedFilesSayingWhy) {
  for (const MalformedCase& malformed : MalformedFiles()) {
    std::string error;
    EXPECT_FALSE(ParseDrawing(malformed.content, error)) << malformed.what;
    // EXPECT rather than ASSERT, so one failing case does not hide the rest.
    EXPECT_NE(error.find(malformed.reason), std::string::npos) << malformed.what << ": " << error;
  }
}

class PictureFileTest : public testing::Test {
protected:
  // Two objects before every test; the fill 0x0000FF is what the export checks later read back as
  // red.
  void SetUp() override {
    ASSERT_TRUE(folder_.isValid());
    control_.Add(2, 100, 100, 170, 400);
    control_.Set("FillColor", 0x0000FF);
    control_.Add(10, 5, 5, 300, 55);
    control_.Set("Text", "Click to paint");
  }

  std::string PathOf(const char* name) const { return folder_.filePath(name).toStdString(); }

  // The argument order is path, then what, then type; what 1 saves only the selected objects, as
  // SavesAndLoadsTheDrawing shows.
  CallResult Save(const char* name, std::int32_t type, std::int32_t what = 0) {
    return control_.Call("SavePicture", {Str(PathOf(name)), I4(what), I4(type)});
  }

  QTemporaryDir folder_;
  ControlDriver control_;
};

TEST_F(PictureFileTest, SavesAndLoadsTheDrawing) {
  ASSERT_EQ(Save("drawing.mdd", 0).status, ole::S_OK);
  const Drawing saved = control_.Control().Document().GetDrawing();
  control_.Call("Clear");
  control_.Set("PicWidth", 300);
  // LoadPicture is read as a property with arguments; a successful load answers 1.
  CallResult loaded = control_.Get("LoadPicture", {Str(PathOf("drawing.mdd")), I4(0), I4(0)});
  ASSERT_EQ(loaded.status, ole::S_OK) << loaded.description;
  EXPECT_EQ(loaded.Long(), 1);
  EXPECT_TRUE(control_.Control().Document().GetDrawing() == saved);
  EXPECT_EQ(control_.Long("ObjNumber"), 0) << "a replaced drawing has no current object";

  // PicWidth is set again after the replacing load restored the file's value, so the merge can be
  // seen to keep 300; two objects merged onto two make four.
  control_.Set("PicWidth", 300);
  ASSERT_EQ(control_.Get("LoadPicture", {Str(PathOf("drawing.mdd")), I4(1), Omitted()}).status, ole::S_OK);
  EXPECT_EQ(control_.Control().Document().GetDrawing().Count(), 4) << "merged on top";
  EXPECT_EQ(control_.Long("PicWidth"), 300) << "a merge keeps the picture settings";
  // A replacing load with 1 as the third argument leaves the file's two objects but the control's
  // PicWidth of 300.
  ASSERT_EQ(control_.Get("LoadPicture", {Str(PathOf("drawing.mdd")), I4(0), I4(1)}).status, ole::S_OK);
  EXPECT_EQ(control_.Control().Document().GetDrawing().Count(), 2);
  EXPECT_EQ(control_.Long("PicWidth"), 300) << "settings 1 keeps the control's";

  // Object 1 alone is selected, so the selection file holds a single object.
  control_.Set("ObjNumber", 1);
  control_.Set("ObjSelected", 1);
  ASSERT_EQ(Save("selection.mdd", 0, 1).status, ole::S_OK);
  // With the other arguments omitted the file replaces the drawing: one object remains, not three.
  control_.Get("LoadPicture", {Str(PathOf("selection.mdd"))});
  EXPECT_EQ(control_.Control().Document().GetDrawing().Count(), 1) << "only the selected objects were saved";
}

TEST_F(PictureFileTest, AFileThatCannotBeReadLeavesTheDrawingAsItWas) {
  std::vector<MalformedCase> files = MalformedFiles();
  // A path that does not exist joins the malformed files; it has no content and fails with Cannot
  // read.
  files.push_back({"missing", {}, "Cannot read"});
  const Drawing before = control_.Control().Document().GetDrawing();
  for (const MalformedCase& malformed : files) {
    const QString path = folder_.filePath(QString("bad-") + malformed.what);
    // The missing case writes no file, so its path stays absent.
    if (std::string(malformed.what) != "missing") {
      QFile file(path);
      ASSERT_TRUE(file.open(QIODevice::WriteOnly));
      file.write(malformed.content);
    }
    const CallResult result = control_.Get("LoadPicture", {Str(path.toStdString()), I4(0), I4(0)});
    EXPECT_EQ(result.status, ole::DISP_E_EXCEPTION) << malformed.what;
    EXPECT_NE(result.description.find(malformed.reason), std::string::npos) << result.description;
    EXPECT_TRUE(control_.Control().Document().GetDrawing() == before) << malformed.what;
  }
  // The failed loads also leave the current object as it was.
  EXPECT_EQ(control_.Long("ObjNumber"), 2);
}

TEST_F(PictureFileTest, TakesAFileNameMadeOfDigits) {
  // A bare number is taken as a file name in the current folder; the temporary folder becomes
  // current for the two calls and the old one is restored before any check.
  const QString previous = QDir::currentPath();
  ASSERT_TRUE(QDir::setCurrent(folder_.path()));
  const CallResult saved = control_.Call("SavePicture", {I4(12345), I4(0), I4(0)});
  control_.Call("Clear");
  const CallResult loaded = control_.Get("LoadPicture", {I4(12345), I4(0), I4(0)});
  QDir::setCurrent(previous);
  EXPECT_EQ(saved.status, ole::S_OK) << saved.description;
  EXPECT_EQ(loaded.status, ole::S_OK) << loaded.description;
  EXPECT_EQ(control_.Control().Document().GetDrawing().Count(), 2);
}

TEST_F(PictureFileTest, ExportsEveryFormat) {
  control_.Set("PictureType", 14);
  // With only a path, SavePicture takes its type from PictureType, here 14, and saves the whole
  // drawing.
  ASSERT_EQ(control_.Call("SavePicture", {Str(PathOf("default.png"))}).status, ole::S_OK)
      << "type and what default to PictureType and 0";
  const std::pair<const char*, std::int32_t> exports[] = {
      {"picture.bmp", 1}, {"picture.jpg", 2}, {"picture.svg", 3}, {"picture.pdf", 4}, {"picture.png", 14}};
  for (const auto& [name, type] : exports) {
    const CallResult result = Save(name, type);
    ASSERT_EQ(result.status, ole::S_OK) << name << ": " << result.description;
  }
  // The raster files are read back; ranges rather than exact colours allow for the lossy JPEG;
  // (135, 250) falls in the red-filled object and (500, 500) must be light.
  for (const char* name : {"default.png", "picture.png", "picture.bmp", "picture.jpg"}) {
    const QImage image(QString::fromStdString(PathOf(name)));
    ASSERT_EQ(image.size(), QSize(1000, 1000)) << name;
    const QColor inside = image.pixelColor(135, 250);
    EXPECT_GT(inside.red(), 240) << name;
    EXPECT_LT(inside.blue(), 20) << name;
    EXPECT_GT(image.pixelColor(500, 500).lightness(), 240) << name;
  }
  // The SVG is rendered at the same 1000 x 1000 size and must show exact red at the same point;
  // the PDF is only checked for its header.
  QSvgRenderer svg(QString::fromStdString(PathOf("picture.svg")));
  ASSERT_TRUE(svg.isValid());
  QImage rendered(1000, 1000, QImage::Format_ARGB32);
  rendered.fill(Qt::transparent);
  QPainter painter(&rendered);
  svg.render(&painter);
  painter.end();
  EXPECT_EQ(rendered.pixelColor(135, 250), QColor(Qt::red));
  QFile pdf(QString::fromStdString(PathOf("picture.pdf")));
  ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
  EXPECT_TRUE(pdf.read(5) == "%PDF-");
  // Type 7 is refused even with a .gif name.
  EXPECT_EQ(Save("picture.gif", 7).status, ole::DISP_E_EXCEPTION);
}

TEST_F(PictureFileTest, TheClippedSaveWritesTheVisibleAreaAsOnScreen) {
  // A 500 x 400 client area and a 1250 x 1000 clip give 0.4 pixels a unit both ways, so the image
  // takes the client area's size; the clip values go in as strings and as numbers alike.
  control_.Control().Placement().SetClientSize(QSize(500, 400));
  control_.Set("PictureType", 14);
  control_.Set("ExportOptions", 9);
  control_.Put("ClipLeft", Str("50"));
  control_.Put("ClipTop", I4(100));
  control_.Put("ClipWidth", Str("1250"));
  control_.Put("ClipHeight", I4(1000));
  control_.Set("Current", 5);
  control_.Set("ScaleUnits", 1);
  ASSERT_EQ(control_.Call("SavePicture", {Str(PathOf("clipped.png")), I4(0), I4(14)}).status, ole::S_OK);
  const QImage image(QString::fromStdString(PathOf("clipped.png")));
  EXPECT_EQ(image.size(), QSize(500, 400)) << "the client area at 0.4 pixels a unit";
  EXPECT_EQ(image.pixelColor(30, 100), QColor(Qt::red)) << "(125, 350) lies at ((125 - 50) * 0.4, (350 - 100) * 0.4)";
}

TEST_F(PictureFileTest, AFailedSaveLeavesTheOldFileUntouched) {
  ASSERT_EQ(Save("keep.png", 14).status, ole::S_OK);
  QFile original(QString::fromStdString(PathOf("keep.png")));
  ASSERT_TRUE(original.open(QIODevice::ReadOnly));
  const QByteArray before = original.readAll();
  original.close();

  // A PicWidth of 100000000 makes the export exceed the size the error message states as at most.
  control_.Set("PicWidth", 100000000);
  const CallResult tooLarge = Save("keep.png", 14);
  EXPECT_EQ(tooLarge.status, ole::DISP_E_EXCEPTION);
  EXPECT_NE(tooLarge.description.find("at most"), std::string::npos) << tooLarge.description;

  std::string error;
  // WriteAtomically is called directly with a writer that writes part of its output and then
  // fails; its problem must reach the error text.
  EXPECT_FALSE(WriteAtomically(
      QString::fromStdString(PathOf("keep.png")),
      [](QIODevice& device, std::string& problem) {
        device.write("half a picture");
        problem = "the writer gave up";
        return false;
      },
      error));
  EXPECT_NE(error.find("the writer gave up"), std::string::npos);

  // The first PNG must survive both failures byte for byte, and the folder must hold nothing else.
  ASSERT_TRUE(original.open(QIODevice::ReadOnly));
  EXPECT_EQ(original.readAll(), before);
  EXPECT_EQ(QDir(folder_.path()).entryList(QDir::Files), QStringList{"keep.png"}) << "no temporary file is left";
  // A path through folders that do not exist fails as well.
  EXPECT_EQ(control_.Call("SavePicture", {Str(PathOf("no/such/folder/x.mdd")), I4(0), I4(0)}).status,
            ole::DISP_E_EXCEPTION);
}

// A save that fails where the person saves to: the control answers with an
// exception that names the file and the reason, and whatever was there
// before stays as it was, with nothing left beside it.
class FailedSaveTest : public PictureFileTest {
protected:
  // An empty array when the file cannot be opened, so a removed file differs from any saved one.
  static QByteArray Contents(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }
  // Hidden entries are listed too, so a leftover dot-named temporary file would be seen.
  static QStringList Entries(const QString& folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
  }
  // The description must contain Cannot write, the full path and a colon, and the reason anywhere,
  // ignoring case.
  static void ExpectClearFailure(const CallResult& result, const QString& path, const char* reason) {
    EXPECT_EQ(result.status, ole::DISP_E_EXCEPTION);
    EXPECT_NE(result.description.find("Cannot write " + path.toStdString() + ": "), std::string::npos)
        << result.description;
    EXPECT_NE(QString::fromStdString(result.description).indexOf(reason, 0, Qt::CaseInsensitive), -1)
        << result.description;
  }
};

TEST_F(FailedSaveTest, AFullDiskLeavesTheEarlierFileWhole) {
  const std::int32_t types[] = {0, 1, 2, 3, 4, 14};
  // Each type is first saved without a limit; the added object then changes the drawing, and the
  // second save under the 64-byte limit must fail as too large and leave the first file's bytes.
  for (const std::int32_t type : types) {
    SCOPED_TRACE(type);
    const std::string name = "picture-" + std::to_string(type);
    const QString path = QString::fromStdString(PathOf(name.c_str()));
    ASSERT_EQ(Save(name.c_str(), type).status, ole::S_OK);
    const QByteArray before = Contents(path);
    control_.Add(4, 300, 300, 700, 700);
    CallResult result;
    {
      // Nothing may be printed meanwhile: the test's own output is a file too.
      const testsupport::ScopedFileSizeLimit fullDisk(64);
      result = Save(name.c_str(), type);
    }
    ExpectClearFailure(result, path, "too large");
    EXPECT_EQ(Contents(path), before);
  }
  // One file per type and nothing more, so no save left a partial file behind.
  EXPECT_EQ(Entries(folder_.path()).size(), std::size(types)) << "no partial file is left beside them";
}

TEST_F(FailedSaveTest, AReadOnlyFolderLeavesTheEarlierFileWhole) {
  const QString readOnly = folder_.filePath("read-only");
  ASSERT_TRUE(QDir().mkdir(readOnly));
  const QString path = QString::fromStdString(PathOf("read-only/picture.mdd"));
  ASSERT_EQ(Save("read-only/picture.mdd", 0).status, ole::S_OK);
  const QByteArray before = Contents(path);
  // The folder loses its write rights only after the first save, so the earlier file exists inside
  // it.
  ASSERT_TRUE(QFile::setPermissions(readOnly, QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup |
                                                  QFile::ReadOther | QFile::ExeOther));
  control_.Add(4, 300, 300, 700, 700);
  CallResult result;
  {
    const testsupport::ScopedFileRightsChecked asAnyoneElse;
    result = Save("read-only/picture.mdd", 0);
  }
  // Write rights are given back before the checks, so that the temporary folder and its contents
  // can be removed afterwards.
  QFile::setPermissions(readOnly, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  ExpectClearFailure(result, path, "permission denied");
  EXPECT_EQ(Contents(path), before);
  // The folder still holds only the earlier file, with no temporary file beside it.
  EXPECT_EQ(Entries(readOnly), QStringList{"picture.mdd"});
}

// A directory with content already takes the target name; the save must fail with a reason naming
// a directory and leave it, its content and its parent folder as they were.
TEST_F(FailedSaveTest, AFolderInThePlaceOfTheFileStaysAsItWas) {
  const QString path = QString::fromStdString(PathOf("a-folder.png"));
  ASSERT_TRUE(QDir().mkpath(path + "/inside"));
  const CallResult result = Save("a-folder.png", 14);
  ExpectClearFailure(result, path, "directory");
  EXPECT_TRUE(QFileInfo(path).isDir());
  EXPECT_EQ(Entries(path), QStringList{"inside"});
  EXPECT_EQ(Entries(folder_.path()), QStringList{"a-folder.png"});
}

} // namespace
} // namespace canvas
