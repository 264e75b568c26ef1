/*
 * Writes a Drawing as compact JSON text and reads it back, refusing any file it cannot take in
 * whole. SerializeDrawing streams straight into a byte buffer through JsonWriter: first the format
 * and version, then the picture record through WriteRecord, then each object through WriteObject.
 * ParseDrawing runs ReadDrawing, which walks the parsed document with JsonFields, ReadObject,
 * ReadGeometry, ReadTags and ReadRecord. Every check that fails throws a FileProblem through
 * Refuse or Check, with a message that names the place in the file. ParseDrawing catches it and
 * hands back its text.
 */
#include "canvas/files/DrawingFile.h"

#include "canvas/model/AttributeRules.h"
#include "canvas/model/RecordField.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <optional>
#include <type_traits>

namespace canvas {

namespace {

// Written as "format" and compared exactly on reading, so a file with any other text here is
// refused before its version is looked at.
constexpr char kFormat[] = "MetaDraw drawing";

// Why a file is refused; thrown while reading and caught in ParseDrawing.
struct FileProblem {
  // The whole message the caller of ParseDrawing receives, already prefixed with the place in the
  // file.
  std::string text;
};

[[noreturn]] void Refuse(std::string text) { throw FileProblem{std::move(text)}; }

// An empty problem means the value passed. Otherwise the message becomes where + ": " + problem,
// so with where "object 3" it reads "object 3: …".
void Check(const std::string& problem, const std::string& where) {
  if (!problem.empty()) {
    Refuse(where + ": " + problem);
  }
}

// Writes JSON text straight into a buffer, which is many times faster for
// large drawings than building a document first.
class JsonWriter {
public:
  // Holds a reference to the buffer, which must outlive the writer. It does not check nesting:
  // callers must pair each Begin with its End and write a Key before each member of an object.
  explicit JsonWriter(QByteArray& out) : out_(out) {}

  void BeginObject() { Open('{'); }
  void EndObject() { Close('}'); }
  void BeginArray() { Open('['); }
  void EndArray() { Close(']'); }
  // The key is written as given, without the escaping that Text applies. Setting first_ keeps the
  // value that follows the colon from getting a comma.
  void Key(std::string_view key) {
    Separate();
    out_ += '"';
    out_.append(key.data(), static_cast<qsizetype>(key.size()));
    out_ += "\":";
    first_ = true;
  }
  // std::to_chars with no precision gives the shortest text that reads back as the same double, so
  // coordinates survive a save and load exactly. 32 chars holds any such text.
  void Number(double value) {
    Separate();
    char buffer[32];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
    out_.append(buffer, end - buffer);
  }
  void Boolean(bool value) {
    Separate();
    out_ += value ? "true" : "false";
  }
  void Text(const std::string& text) {
    Separate();
    out_ += '"';
    for (const char c : text) {
      if (c == '"' || c == '\\') {
        out_ += '\\';
        out_ += c;
      } else if (static_cast<unsigned char>(c) < 0x20) {
        char escaped[8];
        std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned>(c));
        out_ += escaped;
      } else {
        out_ += c;
      }
    }
    out_ += '"';
  }
  void Numbers(std::initializer_list<double> values) {
    BeginArray();
    for (const double value : values) {
      Number(value);
    }
    EndArray();
  }

  // Chosen at compile time: bool becomes true or false, std::string becomes a quoted text, and any
  // other type is written as a double. This is exact for the int32 values passed here.
  template <typename Value>
  void Field(std::string_view key, const Value& value) {
    Key(key);
    if constexpr (std::is_same_v<Value, bool>) {
      Boolean(value);
    } else if constexpr (std::is_same_v<Value, std::string>) {
      Text(value);
    } else {
      Number(static_cast<double>(value));
    }
  }

private:
  // first_ is true right after an opening bracket or a key, where no comma may come. Trace:
  // BeginObject leaves it true; Key("a") writes no comma and sets it true again; Number(1) writes
  // no comma and clears it; Key("b") then writes ",".
  void Separate() {
    if (!first_) {
      out_ += ',';
    }
    first_ = false;
  }
  void Open(char bracket) {
    Separate();
    out_ += bracket;
    first_ = true;
  }
  // No comma goes before a closing bracket. Clearing first_ gives the next sibling its comma.
  void Close(char bracket) {
    out_ += bracket;
    first_ = false;
  }

  QByteArray& out_;
  bool first_ = true;
};

// Writes every field of the record.
template <typename Record, std::size_t count>
void WriteRecord(JsonWriter& json, const Record& record, const RecordField<Record> (&fields)[count]) {
  // Unlike WriteObject, this writes every field, including those at their defaults. Each field's
  // variant holds a member pointer that selects the member to write.
  json.BeginObject();
  for (const RecordField<Record>& field : fields) {
    std::visit([&](const auto& at) { json.Field(field.fileKey, record.*at.value); }, field.value);
  }
  json.EndObject();
}

// Kind, geometry, line and fill are always written. Every other attribute is written only when it
// differs from a default-constructed object or from zero, and ReadObject supplies a fallback for
// each one left out.
void WriteObject(JsonWriter& json, const DrawingObject& o) {
  static const DrawingObject kDefaults;
  json.BeginObject();
  json.Field("kind", static_cast<int>(o.kind));
  // A point kind writes its points as one flat list, x1, y1, x2, y2…, and no box, because
  // ReadGeometry rebuilds the box from the points.
  if (IsPointKind(o.kind)) {
    json.Key("points");
    json.BeginArray();
    for (const Point& p : o.points) {
      json.Number(p.x);
      json.Number(p.y);
    }
    json.EndArray();
  } else {
    json.Key("box");
    json.Numbers({o.box.left, o.box.top, o.box.right, o.box.bottom});
  }
  json.Key("line");
  json.Numbers({double(o.line.colour), double(o.line.width), double(o.line.style)});
  json.Key("fill");
  json.Numbers({double(o.fill.colour), double(o.fill.style)});
  if (o.rotation != kDefaults.rotation) {
    json.Field("rotation", o.rotation);
  }
  if (o.text != kDefaults.text) {
    json.Key("text");
    WriteRecord(json, o.text, kTextFields);
  }
  if (o.link != kDefaults.link) {
    json.Key("link");
    json.Numbers({double(o.link.style), double(o.link.length), double(o.link.width), double(o.link.label)});
  }
  if (!o.tag.empty()) {
    json.Field("tag", o.tag);
  }
  if (!o.tags.empty()) {
    json.Key("tags");
    json.BeginArray();
    for (const NamedTag& tag : o.tags) {
      json.BeginArray();
      json.Text(tag.name);
      json.Text(tag.value);
      json.EndArray();
    }
    json.EndArray();
  }
  const std::pair<const char*, std::int32_t> flags[] = {{"hotSpot", o.hotSpot}, {"move", o.move}, {"status", o.status}};
  for (const auto& [key, value] : flags) {
    if (value != 0) {
      json.Field(key, value);
    }
  }
  if (o.highlight != kDefaults.highlight) {
    json.Field("highlight", o.highlight);
  }
  if (o.selected) {
    json.Field("selected", true);
  }
  json.EndObject();
}

// A key or a value's name as a message shows it.
std::string Quoted(std::string_view name) { return "\"" + std::string(name) + "\""; }

// Reads the members of one JSON object; where names it in messages.
class JsonFields {
public:
  // where_ prefixes every message this instance raises. Nested objects extend it, as in "object 2,
  // text".
  JsonFields(const QJsonObject& object, std::string where) : object_(object), where_(std::move(where)) {}

  const std::string& Where() const { return where_; }
  bool Has(std::string_view key) const { return Find(key).has_value(); }
  // The member, or nothing when the object lacks it.
  std::optional<QJsonValue> Find(std::string_view key) const {
    const auto found = object_.constFind(QLatin1String(key.data(), static_cast<qsizetype>(key.size())));
    return found != object_.constEnd() ? std::optional<QJsonValue>(*found) : std::nullopt;
  }

  // For required members: an absent key is refused, whereas the getters below fall back to a
  // default.
  QJsonValue Value(std::string_view key) const {
    std::optional<QJsonValue> value = Find(key);
    if (!value) {
      Refuse(where_ + ": " + Quoted(key) + " is missing.");
    }
    return *value;
  }

  double Real(std::string_view key, double fallback) const {
    const std::optional<QJsonValue> value = Find(key);
    return value ? RealOf(*value, key) : fallback;
  }
  std::int32_t Integer(std::string_view key, ValueRange range, std::int32_t fallback) const {
    const std::optional<QJsonValue> value = Find(key);
    return value ? IntegerOf(*value, key, range) : fallback;
  }
  // A present member of the wrong type is refused rather than converted, so "highlight": 1 fails
  // instead of reading as true.
  bool Boolean(std::string_view key, bool fallback) const {
    const std::optional<QJsonValue> value = Find(key);
    if (!value) {
      return fallback;
    }
    if (!value->isBool()) {
      Refuse(where_ + ": " + Quoted(key) + " must be true or false.");
    }
    return value->toBool();
  }
  std::string Text(std::string_view key, std::string fallback) const {
    const std::optional<QJsonValue> value = Find(key);
    return value ? TextOf(*value, key) : fallback;
  }
  // A size of -1 accepts any length. Array("line", 3) given two numbers refuses with "must be an
  // array of 3.".
  QJsonArray Array(std::string_view key, qsizetype size) const {
    const QJsonValue value = Value(key);
    if (!value.isArray() || (size >= 0 && value.toArray().size() != size)) {
      Refuse(where_ + ": " + Quoted(key) + " must be an array" + (size >= 0 ? " of " + std::to_string(size) : "") +
             ".");
    }
    return value.toArray();
  }
  JsonFields Object(std::string_view key) const {
    const QJsonValue value = Value(key);
    if (!value.isObject()) {
      Refuse(where_ + ": " + Quoted(key) + " must be an object.");
    }
    return JsonFields(value.toObject(), where_ + ", " + std::string(key));
  }

  // Rejects non-numbers and anything infinite or NaN, so every coordinate and real that is
  // accepted is finite.
  double RealOf(const QJsonValue& value, std::string_view what) const {
    if (!value.isDouble() || !std::isfinite(value.toDouble())) {
      Refuse(where_ + ": " + Quoted(what) + " must be a number.");
    }
    return value.toDouble();
  }
  std::int32_t IntegerOf(const QJsonValue& value, std::string_view what, ValueRange range) const {
    const double number = RealOf(value, what);
    // 2.5 is refused as not whole. The 4e9 bound keeps the conversion to int64 defined, so 5e9 is
    // refused here before any cast. RangeProblem then decides whether the value fits the range.
    if (std::trunc(number) != number || std::fabs(number) > 4e9) {
      Refuse(where_ + ": " + Quoted(what) + " must be a whole number.");
    }
    Check(RangeProblem(what, static_cast<std::int64_t>(number), range), where_);
    return static_cast<std::int32_t>(number);
  }
  std::string TextOf(const QJsonValue& value, std::string_view what) const {
    if (!value.isString()) {
      Refuse(where_ + ": " + Quoted(what) + " must be a text.");
    }
    return value.toString().toStdString();
  }

private:
  QJsonObject object_;
  std::string where_;
};

// The full int32 range, used where a field has no narrower rule, such as kind, version and status.
constexpr ValueRange kAnyInteger{INT32_MIN, INT32_MAX};

double Coordinate(const JsonFields& fields, const QJsonValue& value, const char* what) {
  const double number = fields.RealOf(value, what);
  Check(CoordinateProblem(what, number), fields.Where());
  return number;
}

// The fallback also goes through RealProblem, so a default outside the range would be refused as
// well.
double Real(const JsonFields& fields, std::string_view key, double fallback, RealRange range) {
  const double value = fields.Real(key, fallback);
  Check(RealProblem(key, value, range), fields.Where());
  return value;
}

// Reads every field of the record that the file has; the others keep their
// defaults.
template <typename Record, std::size_t count>
Record ReadRecord(const JsonFields& f, const RecordField<Record> (&fields)[count]) {
  // Keys the file lacks take their values from this default-constructed record. Overloaded picks
  // the reader by the field's alternative: whole, real, switch or text.
  const Record defaults;
  Record record;
  for (const RecordField<Record>& field : fields) {
    const std::string_view key = field.fileKey;
    std::visit(
        Overloaded{
            [&](const WholeField<Record>& at) { record.*at.value = f.Integer(key, at.range, defaults.*at.value); },
            [&](const RealField<Record>& at) { record.*at.value = Real(f, key, defaults.*at.value, at.range); },
            [&](const SwitchField<Record>& at) { record.*at.value = f.Boolean(key, defaults.*at.value); },
            [&](const TextField<Record>& at) { record.*at.value = f.Text(key, defaults.*at.value); }},
        field.value);
  }
  return record;
}

void ReadGeometry(const JsonFields& f, DrawingObject& o) {
  // Any box or rotation in the file is not read for a point kind; FitBoxToPoints derives the box
  // from the points instead. "points": [0, 0, 10, 5] gives two points, while an odd count is
  // refused before any point is built.
  if (IsPointKind(o.kind)) {
    const QJsonArray numbers = f.Array("points", -1);
    if (numbers.size() % 2 != 0) {
      Refuse(f.Where() + ": \"points\" must hold pairs of coordinates.");
    }
    for (qsizetype i = 0; i < numbers.size(); i += 2) {
      o.points.push_back({Coordinate(f, numbers[i], "points"), Coordinate(f, numbers[i + 1], "points")});
    }
    Check(PointCountProblem(o.kind, o.points.size()), f.Where());
    FitBoxToPoints(o);
    return;
  }
  const QJsonArray box = f.Array("box", 4);
  o.box = {Coordinate(f, box[0], "box"), Coordinate(f, box[1], "box"), Coordinate(f, box[2], "box"),
           Coordinate(f, box[3], "box")};
  // A box of zero width or height is accepted; only reversed corners are refused.
  if (o.box.left > o.box.right || o.box.top > o.box.bottom) {
    Refuse(f.Where() + ": \"box\" must run from its top-left to its bottom-right corner.");
  }
  o.rotation = Real(f, "rotation", 0, {-360, 360});
}

std::vector<NamedTag> ReadTags(const JsonFields& f) {
  std::vector<NamedTag> tags;
  // toArray on a non-array entry yields an empty array, so the isArray test is what refuses it.
  // Names are not checked for duplicates, and the entries keep their file order.
  for (const QJsonValue& entry : f.Array("tags", -1)) {
    const QJsonArray pair = entry.toArray();
    if (!entry.isArray() || pair.size() != 2) {
      Refuse(f.Where() + ": every entry of \"tags\" must be a pair of name and value.");
    }
    NamedTag tag{f.TextOf(pair[0], "tags"), f.TextOf(pair[1], "tags")};
    if (tag.name.empty()) {
      Refuse(f.Where() + ": a tag needs a name.");
    }
    tags.push_back(std::move(tag));
  }
  return tags;
}

DrawingObject ReadObject(const JsonFields& f) {
  DrawingObject o;
  // The kind is read with no range first so that an unknown value gets its own message. It must be
  // set before ReadGeometry, which branches on it.
  const std::int32_t kind = f.IntegerOf(f.Value("kind"), "kind", kAnyInteger);
  if (!IsObjectKind(kind)) {
    Refuse(f.Where() + ": there is no object kind " + std::to_string(kind) + ".");
  }
  o.kind = static_cast<ObjectKind>(kind);
  ReadGeometry(f, o);
  // line and fill are required, each with a fixed count of integers that are checked against their
  // own ranges. text, link and tags are optional.
  const QJsonArray line = f.Array("line", 3);
  o.line = {f.IntegerOf(line[0], "line", kColourRange), f.IntegerOf(line[1], "line", kLineWidthRange),
            f.IntegerOf(line[2], "line", kLineStyleRange)};
  const QJsonArray fill = f.Array("fill", 2);
  o.fill = {f.IntegerOf(fill[0], "fill", kColourRange), f.IntegerOf(fill[1], "fill", kFillStyleRange)};
  if (f.Has("text")) {
    o.text = ReadRecord(f.Object("text"), kTextFields);
  }
  if (f.Has("link")) {
    const QJsonArray link = f.Array("link", 4);
    o.link = {f.IntegerOf(link[0], "link", kLinkStyleRange), f.IntegerOf(link[1], "link", kLinkSizeRange),
              f.IntegerOf(link[2], "link", kLinkSizeRange), f.IntegerOf(link[3], "link", kLinkLabelRange)};
  }
  o.tag = f.Text("tag", "");
  if (f.Has("tags")) {
    o.tags = ReadTags(f);
  }
  o.hotSpot = f.Integer("hotSpot", kFlagsRange, 0);
  o.move = f.Integer("move", kFlagsRange, 0);
  o.status = f.Integer("status", kAnyInteger, 0);
  o.highlight = f.Boolean("highlight", true);
  o.selected = f.Boolean("selected", false);
  return o;
}

Drawing ReadDrawing(const QByteArray& bytes) {
  QJsonParseError parseError{};
  const QJsonDocument document = QJsonDocument::fromJson(bytes, &parseError);
  // A syntax error reports the byte offset of the error, which also covers a truncated file.
  if (parseError.error != QJsonParseError::NoError) {
    Refuse("The file is not a drawing file: " + parseError.errorString().toStdString() + " at byte " +
           std::to_string(parseError.offset) + ".");
  }
  // Valid JSON of some other shape gets this plain message and is never checked for a version.
  if (!document.isObject() || document.object().value("format").toString() != QLatin1String(kFormat)) {
    Refuse("The file is not a drawing file.");
  }
  const JsonFields file(document.object(), "drawing file");
  const std::int32_t version = file.IntegerOf(file.Value("version"), "version", kAnyInteger);
  // Files from 1 up to the version this code writes are read. A later version is refused, since it
  // may hold things this reader does not know.
  if (version < 1 || version > kDrawingFileVersion) {
    Refuse("The drawing file has version " + std::to_string(version) + "; this control reads versions 1 to " +
           std::to_string(kDrawingFileVersion) + ".");
  }
  Drawing drawing;
  drawing.Picture() = ReadRecord(file.Object("picture"), kPictureFields);
  const QJsonArray objects = file.Array("objects", -1);
  for (qsizetype i = 0; i < objects.size(); ++i) {
    // Objects are numbered from 1 in messages, so the first entry in the array is "object 1".
    const std::string where = "object " + std::to_string(i + 1);
    if (!objects[i].isObject()) {
      Refuse(where + " is not an object.");
    }
    drawing.Add(ReadObject(JsonFields(objects[i].toObject(), where)));
  }
  return drawing;
}

} // namespace

// Has no failure path; the returned buffer is the complete file.
QByteArray SerializeDrawing(const Drawing& drawing) {
  QByteArray out;
  JsonWriter json(out);
  json.BeginObject();
  json.Field("format", std::string(kFormat));
  json.Field("version", kDrawingFileVersion);
  json.Key("picture");
  WriteRecord(json, drawing.Picture(), kPictureFields);
  json.Key("objects");
  json.BeginArray();
  for (const DrawingObject& object : drawing.Objects()) {
    WriteObject(json, object);
  }
  json.EndArray();
  json.EndObject();
  return out;
}

// Only FileProblem is caught. error is set only on failure and is left untouched when a drawing is
// returned.
std::optional<Drawing> ParseDrawing(const QByteArray& bytes, std::string& error) {
  try {
    return ReadDrawing(bytes);
  } catch (const FileProblem& problem) {
    error = problem.text;
    return std::nullopt;
  }
}

} // namespace canvas
