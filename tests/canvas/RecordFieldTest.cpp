#include "canvas/model/RecordField.h"
#include "canvas/files/DrawingFile.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <set>
#include <string>

namespace canvas {
namespace {

// Stands in for any field of an aggregate, to count its fields.
struct AnyField {
  template <typename T>
  operator T() const;
};

// How many fields the aggregate has: the most initialisers it takes.
template <typename Record, typename... Fields>
constexpr std::size_t FieldCount() {
  if constexpr (requires { Record{Fields{}..., AnyField{}}; }) {
    return FieldCount<Record, Fields..., AnyField>();
  } else {
    return sizeof...(Fields);
  }
}

// Gives the record's field a value that the field takes and that differs
// from its default.
template <typename Record>
void SetOtherThanDefault(Record& record, const RecordField<Record>& field) {
  const Record defaults;
  const auto other = [](auto fallback, auto low, auto high) { return fallback == high ? low : high; };
  std::visit(Overloaded{[&](const WholeField<Record>& at) {
                          record.*at.value = static_cast<std::int32_t>(
                              other(std::int64_t{defaults.*at.value}, at.range.low, at.range.high));
                        },
                        [&](const RealField<Record>& at) {
                          record.*at.value = other(defaults.*at.value, at.range.low, at.range.high);
                        },
                        [&](const SwitchField<Record>& at) { record.*at.value = !(defaults.*at.value); },
                        [&](const TextField<Record>& at) { record.*at.value = defaults.*at.value + " ✓"; }},
             field.value);
}

template <typename Record>
bool HasDefault(const Record& record, const RecordField<Record>& field) {
  const Record defaults;
  return std::visit([&](const auto& at) { return record.*at.value == defaults.*at.value; }, field.value);
}

// A record with every described field other than its default.
template <typename Record, std::size_t count>
Record OtherThanDefaults(const RecordField<Record> (&fields)[count]) {
  Record record;
  for (const RecordField<Record>& field : fields) {
    SetOtherThanDefault(record, field);
  }
  return record;
}

// Every field of the record has exactly one description: as many
// descriptions as fields, each reaching a field of its own, with file keys
// and members of their own.
template <typename Record, std::size_t count>
void ExpectEveryFieldDescribedOnce(const RecordField<Record> (&fields)[count], const char* record) {
  EXPECT_EQ(count, FieldCount<Record>()) << record << " has fields without a description, or descriptions too many";
  std::set<std::string_view> keys;
  std::set<std::string_view> members;
  for (const RecordField<Record>& field : fields) {
    EXPECT_TRUE(keys.insert(field.fileKey).second) << record << ": the file key " << field.fileKey << " twice";
    EXPECT_TRUE(field.member.empty() || members.insert(field.member).second)
        << record << ": the member " << field.member << " twice";
    Record changed;
    SetOtherThanDefault(changed, field);
    EXPECT_FALSE(HasDefault(changed, field)) << record << ": " << field.fileKey;
    for (const RecordField<Record>& other : fields) {
      EXPECT_TRUE(&other == &field || HasDefault(changed, other))
          << record << ": " << field.fileKey << " and " << other.fileKey << " describe the same field";
    }
  }
}

TEST(RecordFieldTest, EveryFieldOfTheRecordsIsDescribedOnce) {
  ExpectEveryFieldDescribedOnce(kPictureFields, "PictureSettings");
  ExpectEveryFieldDescribedOnce(kTextFields, "TextAttributes");
}

TEST(RecordFieldTest, EveryDescribedFieldLoadsBackFromTheDrawingFile) {
  Drawing drawing;
  drawing.Picture() = OtherThanDefaults(kPictureFields);
  DrawingObject text = MakeObject(ObjectKind::Text, {0, 0}, {100, 50}, {}, {});
  text.text = OtherThanDefaults(kTextFields);
  drawing.Add(text);
  std::string error;
  const std::optional<Drawing> loaded = ParseDrawing(SerializeDrawing(drawing), error);
  ASSERT_TRUE(loaded) << error;
  for (const RecordField<PictureSettings>& field : kPictureFields) {
    EXPECT_FALSE(HasDefault(loaded->Picture(), field)) << field.fileKey;
  }
  for (const RecordField<TextAttributes>& field : kTextFields) {
    EXPECT_FALSE(HasDefault(loaded->Object(1).text, field)) << field.fileKey;
  }
  EXPECT_TRUE(loaded->Picture() == drawing.Picture());
  EXPECT_TRUE(loaded->Object(1).text == text.text);
}

} // namespace
} // namespace canvas
