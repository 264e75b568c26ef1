/*
 * Checks the field descriptions in kPictureFields and kTextFields three ways: each aggregate field
 * has exactly one description, every described field survives a serialise-and-parse round trip
 * through the drawing file, and every field can be written and read back through an automation
 * member of the control. FieldCount counts an aggregate's fields by brace-initialising it.
 * SetOtherThanDefault and HasDefault use std::visit on the field's kind to move one field off its
 * default or to test it. OtherThanDefaults builds a record with all fields moved off their
 * defaults, and the round-trip and member tests compare against that record. The last test
 * requires member names that stay distinct regardless of letter case and dispatch identifiers that
 * are unique and agree with IdOf.
 */
#include "canvas/model/RecordField.h"

#include "ControlDriver.h"

#include "canvas/automation/DrawingControlMembers.h"
#include "canvas/files/DrawingFile.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstddef>
#include <map>
#include <set>
#include <string>

namespace canvas {
namespace {

using namespace canvas::driver;

// Stands in for any field of an aggregate, to count its fields.
struct AnyField {
  // The conversion is only declared, never defined, because it is only used inside the unevaluated
  // requires-expression.
  template <typename T>
  operator T() const;
};

// How many fields the aggregate has: the most initialisers it takes.
template <typename Record, typename... Fields>
constexpr std::size_t FieldCount() {
  // Each step tries one more initialiser and stops at the first count that fails; for a
  // three-field aggregate {A,A,A} compiles, {A,A,A,A} does not, so the result is 3.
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
  // The defaults come from a fresh record, so the new value depends only on the default and not on
  // what the record already holds.
  const Record defaults;
  // Picks the high end of the range unless the default already sits there: with range 0..10, a
  // default of 0 gives 10 and a default of 10 gives 0.
  const auto other = [](auto fallback, auto low, auto high) { return fallback == high ? low : high; };
  std::visit(Overloaded{[&](const WholeField<Record>& at) {
                          // The default is widened to 64 bits so it compares against the range
                          // bounds, then the chosen bound is cast back to the 32-bit field.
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

// Compares the record's field with a default-constructed record's; the generic lambda works for
// every kind because each holds its member pointer as value.
template <typename Record>
bool HasDefault(const Record& record, const RecordField<Record>& field) {
  const Record defaults;
  return std::visit([&](const auto& at) { return record.*at.value == defaults.*at.value; }, field.value);
}

// A record with every described field other than its default.
template <typename Record, std::size_t count>
Record OtherThanDefaults(const RecordField<Record> (&fields)[count]) {
  Record record;
  // Each field is moved off its own default independently of the others.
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
  // One description per field: a field added to the record without a description makes the counts
  // differ.
  EXPECT_EQ(count, FieldCount<Record>()) << record << " has fields without a description, or descriptions too many";
  std::set<std::string_view> keys;
  std::set<std::string_view> members;
  for (const RecordField<Record>& field : fields) {
    EXPECT_TRUE(keys.insert(field.fileKey).second) << record << ": the file key " << field.fileKey << " twice";
    // Fields with no member are allowed and skip the uniqueness check, so any number of them may
    // have an empty member.
    EXPECT_TRUE(field.member.empty() || members.insert(field.member).second)
        << record << ": the member " << field.member << " twice";
    // Only this field is changed, so any other description that no longer reads its default points
    // at the same field.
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
  // The text object is the only object added, so after loading it is Object(1).
  DrawingObject text = MakeObject(ObjectKind::Text, {0, 0}, {100, 50}, {}, {});
  text.text = OtherThanDefaults(kTextFields);
  drawing.Add(text);
  std::string error;
  const std::optional<Drawing> loaded = ParseDrawing(SerializeDrawing(drawing), error);
  ASSERT_TRUE(loaded) << error;
  for (const RecordField<PictureSettings>& field : kPictureFields) {
    // Checking field by field names the failing file key before the whole-record comparisons
    // below.
    EXPECT_FALSE(HasDefault(loaded->Picture(), field)) << field.fileKey;
  }
  for (const RecordField<TextAttributes>& field : kTextFields) {
    EXPECT_FALSE(HasDefault(loaded->Object(1).text, field)) << field.fileKey;
  }
  EXPECT_TRUE(loaded->Picture() == drawing.Picture());
  EXPECT_TRUE(loaded->Object(1).text == text.text);
}

// The field's value in the record as an automation client writes it.
template <typename Record>
ole::VARIANT ValueOf(const Record& record, const RecordField<Record>& field) {
  // Integers go as I4, reals as R8, switches as I4 holding 0 or 1, and text as a string.
  return std::visit(Overloaded{[&](const WholeField<Record>& at) { return I4(record.*at.value); },
                               [&](const RealField<Record>& at) { return R8(record.*at.value); },
                               [&](const SwitchField<Record>& at) { return I4(record.*at.value ? 1 : 0); },
                               [&](const TextField<Record>& at) { return Str(record.*at.value); }},
                    field.value);
}

// Whether a read gave the field's value in the record.
template <typename Record>
bool ReadsAs(const CallResult& read, const Record& record, const RecordField<Record>& field) {
  // Reals are compared exactly, so a member that rounds a real on the way through fails here.
  return std::visit(Overloaded{[&](const WholeField<Record>& at) { return read.Long() == record.*at.value; },
                               [&](const RealField<Record>& at) { return read.Real() == record.*at.value; },
                               [&](const SwitchField<Record>& at) { return read.Long() == (record.*at.value ? 1 : 0); },
                               [&](const TextField<Record>& at) { return read.Text() == record.*at.value; }},
                    field.value);
}

TEST(RecordFieldTest, EveryPictureFieldIsWrittenAndReadThroughAMember) {
  // The fields of the page that the line and fill members reach while
  // Current addresses the picture.
  const std::map<std::string_view, std::string_view> throughCurrent = {
      {"pageFillStyle", "FillStyle"}, {"pageLineWidth", "LineWidth"}, {"pageLineStyle", "LineStyle"}};
  const PictureSettings expected = OtherThanDefaults(kPictureFields);
  ControlDriver control;
  // Points Current at the picture so that the shared line and fill members address the page.
  control.Set("Current", kCurrentPicture);
  for (const RecordField<PictureSettings>& field : kPictureFields) {
    const auto shared = throughCurrent.find(field.fileKey);
    // A picture field needs either its own member or an entry in throughCurrent.
    ASSERT_TRUE(!field.member.empty() || shared != throughCurrent.end()) << field.fileKey << " has no member";
    const std::string_view member = field.member.empty() ? shared->second : field.member;
    const CallResult written = control.Put(member, ValueOf(expected, field));
    ASSERT_EQ(written.status, ole::S_OK) << member << ": " << written.description;
    EXPECT_TRUE(ReadsAs(control.Get(member), expected, field)) << member;
  }
  // After all the writes the document's picture must equal the expected record, so every Put must
  // have reached the drawing.
  EXPECT_TRUE(control.Control().Document().GetDrawing().Picture() == expected);
}

TEST(RecordFieldTest, EveryTextFieldIsWrittenAndReadThroughAMemberOfTheCurrentTextObject) {
  const TextAttributes expected = OtherThanDefaults(kTextFields);
  ControlDriver control;
  // Adds an object of kind 10 with the box 0,0 to 100,50; the members below address it, and it is
  // checked as Object(1) at the end.
  control.Add(10, 0, 0, 100, 50);
  for (const RecordField<TextAttributes>& field : kTextFields) {
    // Unlike the picture fields, text fields have no shared fallback member.
    ASSERT_FALSE(field.member.empty()) << field.fileKey << " has no member";
    const CallResult written = control.Put(field.member, ValueOf(expected, field));
    ASSERT_EQ(written.status, ole::S_OK) << field.member << ": " << written.description;
    EXPECT_TRUE(ReadsAs(control.Get(field.member), expected, field)) << field.member;
  }
  EXPECT_TRUE(control.Control().Document().GetDrawing().Object(1).text == expected);
}

TEST(DrawingControlMembersTest, EveryMemberHasANameAndADispatchIdentifierOfItsOwn) {
  std::set<std::string> names;
  std::set<ole::DISPID> ids;
  ControlDriver control;
  for (const DrawingControl::Members::Entry& entry : DrawingControl::Members::All()) {
    // Names are lowercased first, so two names that differ only in letter case collide in the set.
    std::string name(entry.name);
    for (char& c : name) {
      c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    EXPECT_TRUE(names.insert(name).second) << entry.name << " twice, whatever the letter case";
    EXPECT_TRUE(ids.insert(entry.id).second) << entry.name << " shares the dispatch identifier " << entry.id;
    // Looking a name up through the driver must give the identifier in the table.
    EXPECT_EQ(control.IdOf(entry.name), entry.id) << entry.name;
  }
}

} // namespace
} // namespace canvas
