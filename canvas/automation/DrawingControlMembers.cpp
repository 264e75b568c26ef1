// The control's properties. Values outside what a property takes are
// refused with an automation exception that says what it takes.
//
// Picture: the fields of the picture settings that have a member of their
// own (kPictureFields, RecordField.h).
//
// The control: Current (0 current object, 1 selected objects, 4 new
// objects, 5 the picture), EditMode, EditFlags, EventMask, HotSpots (1 on),
// Redraw (0 holds painting back, 1 repaints what was held), ExportOptions,
// PictureType and ScaleUnits (see SavePicture), the clip rectangle ClipLeft,
// ClipTop, ClipWidth, ClipHeight (reals, logical units from the page's
// top-left corner), hDC (0: the control paints through Qt and has no device
// context), Action (1 select all, 2 clear the selection, 3 delete the
// selected objects that may be deleted).
//
// By Current: FillColor, FillStyle, LineColor, LineWidth, LineStyle; for
// the picture they are PicBackColor, the page's fill style, PicBorderColor
// and the page border's width and style. A read with Current 1 gives the
// first selected object's value.
//
// The current object: ObjLeft, ObjTop, ObjRight, ObjBottom (writing an edge
// resizes the object; an edge may not pass the opposite one), ObjType (read
// only), ObjNumber (writing it makes that object current; 0 none),
// ObjHotSpot, ObjMove, ObjVisible (its hover highlight), ObjSelected,
// ObjStatus, ObjTag (its default tag), ObjTags(name) (a named tag; writing
// the empty text removes it; a whole number instead of a name gives the tag
// at that position, from 1), ObjTagCount (writing a smaller count drops the
// last tags), LinkLabel. LinkStyle(n), LinkLength(n) and LinkWidth(n) take
// the object's number.
//
// The current text object: the fields of the text attributes
// (kTextFields, RecordField.h).
#include "canvas/automation/DrawingControlMembers.h"

#include "canvas/files/PictureFile.h"
#include "canvas/model/AttributeRules.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <initializer_list>
#include <map>
#include <span>
#include <string>

namespace canvas {

namespace {

// EventMask takes any non-negative value, so bits without a named mask are kept as written.
inline constexpr ValueRange kEventMaskRange{0, INT32_MAX};
// Used for ObjStatus, which stores whatever long the client writes.
inline constexpr ValueRange kAnyLong{INT32_MIN, INT32_MAX};
// Clip width and height may run from 0 to twice the coordinate limit, enough to span from one
// extreme coordinate to the other.
inline constexpr RealRange kClipSizeRange{0, 2 * kCoordinateLimit};

// Gives the key used for name lookup. ASCII letters are lower-cased and every code unit at or
// above 0x80 becomes '\x7f', so "FILLCOLOR" and "FillColor" both become "fillcolor". A non-ASCII
// name can match only one with non-ASCII units at the same places.
std::string LowerCase(std::u16string_view name) {
  std::string lower;
  lower.reserve(name.size());
  for (const char16_t c : name) {
    lower.push_back(c < 0x80 ? static_cast<char>(std::tolower(static_cast<int>(c))) : '\x7f');
  }
  return lower;
}

// The field that a path of members leads to from an object, such as
// &DrawingObject::hotSpot, or &DrawingObject::fill and then
// &FillAttributes::colour.
template <auto member, auto... rest>
auto& FieldAt(auto& object) {
  // Each step applies one member pointer and recurses on the rest. FieldAt<&DrawingObject::fill,
  // &FillAttributes::colour>(o) yields o.fill.colour. The result is a reference, so callers can
  // assign through it.
  if constexpr (sizeof...(rest) == 0) {
    return object.*member;
  } else {
    return FieldAt<rest...>(object.*member);
  }
}

template <typename Record>
void ReturnField(Invocation& call, const Record& record, const RecordField<Record>& field) {
  // Switch fields are answered as the whole numbers 1 or 0, not as booleans.
  std::visit(Overloaded{[&](const WholeField<Record>& at) { call.Return(record.*at.value); },
                        [&](const RealField<Record>& at) { call.Return(record.*at.value); },
                        [&](const SwitchField<Record>& at) { call.Return(std::int32_t{record.*at.value ? 1 : 0}); },
                        [&](const TextField<Record>& at) { call.Return(std::string_view(record.*at.value)); }},
             field.value);
}

// What a field reads without a record: 0 or the empty text.
template <typename Record>
void ReturnNoField(Invocation& call, const RecordField<Record>& field) {
  // Only text fields answer with empty text; every other kind answers 0.
  if (std::holds_alternative<TextField<Record>>(field.value)) {
    call.Return(std::string_view());
  } else {
    call.Return(std::int32_t{0});
  }
}

// Writes the value of a put into the field of the record, refusing a value
// that the field does not take.
template <typename Record>
void PutField(const Invocation& call, Record& record, const RecordField<Record>& field) {
  // Whole and real values are range-checked before the record changes. Switch and text fields
  // accept any value the Invocation converts.
  std::visit(Overloaded{[&](const WholeField<Record>& at) {
                          const std::int32_t value = call.ValueLong();
                          RefuseIf(RangeProblem(call.Member(), value, at.range));
                          record.*at.value = value;
                        },
                        [&](const RealField<Record>& at) {
                          const double value = call.ValueReal();
                          RefuseIf(RealProblem(call.Member(), value, at.range));
                          record.*at.value = value;
                        },
                        [&](const SwitchField<Record>& at) { record.*at.value = call.ValueBool(); },
                        [&](const TextField<Record>& at) { record.*at.value = call.ValueText(); }},
             field.value);
}

} // namespace

struct DrawingControl::Members::Properties {
  // Picture fields take no arguments. A read answers from the document's current settings.
  static void PictureField(DrawingControl& c, Invocation& call, const RecordField<PictureSettings>& field) {
    call.AllowAtMost(0);
    if (!call.IsPut()) {
      return ReturnField(call, c.document_.Picture(), field);
    }
    // The write goes into a copy, so a value refused by PutField leaves the settings untouched.
    // The placement forgets its desk shift, and then the document takes the whole copy.
    PictureSettings picture = c.document_.Picture();
    PutField(call, picture, field);
    c.placement_.ForgetDeskShift();
    c.document_.EditPicture([&](PictureSettings& settings) { settings = picture; });
  }

  // A value is checked even while there is no text object to take it.
  static void TextField(DrawingControl& c, Invocation& call, const RecordField<TextAttributes>& field) {
    call.AllowAtMost(0);
    const int number = c.document_.CurrentTextObject();
    if (!call.IsPut()) {
      return number != 0 ? ReturnField(call, c.document_.GetDrawing().Object(number).text, field)
                         : ReturnNoField(call, field);
    }
    // With no current text object, a default record gives PutField something to check the value
    // against. The record is then discarded.
    TextAttributes text = number != 0 ? c.document_.GetDrawing().Object(number).text : TextAttributes{};
    PutField(call, text, field);
    if (number != 0) {
      c.document_.EditObject(number, [&](DrawingObject& o) { o.text = std::move(text); });
    }
  }

  // Settings of the control.
  template <std::int32_t DrawingControl::*setting, const ValueRange& range>
  static void WholeSetting(DrawingControl& c, Invocation& call) {
    // The member and range are template arguments, so each table entry is a separate function that
    // fits the Handler shape.
    call.AllowAtMost(0);
    if (!call.IsPut()) {
      return call.Return(c.*setting);
    }
    const std::int32_t value = call.ValueLong();
    RefuseIf(RangeProblem(call.Member(), value, range));
    c.*setting = value;
  }

  template <double DrawingControl::*setting, const RealRange& range>
  static void RealSetting(DrawingControl& c, Invocation& call) {
    call.AllowAtMost(0);
    if (!call.IsPut()) {
      return call.Return(c.*setting);
    }
    const double value = call.ValueReal();
    RefuseIf(RealProblem(call.Member(), value, range));
    c.*setting = value;
  }

  // Takes the setting as a runtime member pointer because the accepted values arrive as a span.
  static void ChoiceSetting(DrawingControl& c, Invocation& call, std::int32_t DrawingControl::*setting,
                            std::span<const std::int32_t> choices) {
    call.AllowAtMost(0);
    if (!call.IsPut()) {
      return call.Return(c.*setting);
    }
    const std::int32_t value = call.ValueLong();
    RefuseIf(ChoiceProblem(call.Member(), value, choices));
    c.*setting = value;
  }

  static void Current(DrawingControl& c, Invocation& call) {
    // Values 2 and 3 are refused, as is anything outside these four.
    static constexpr std::array<std::int32_t, 4> kChoices{kCurrentObject, kCurrentSelected, kCurrentNewObjects,
                                                          kCurrentPicture};
    ChoiceSetting(c, call, &DrawingControl::current_, kChoices);
  }

  static void PictureTypeSetting(DrawingControl& c, Invocation& call) {
    ChoiceSetting(c, call, &DrawingControl::pictureType_, kPictureTypeCodes);
  }

  static void EditMode(DrawingControl& c, Invocation& call) {
    call.AllowAtMost(0);
    if (!call.IsPut()) {
      return call.Return(c.document_.EditMode());
    }
    const std::int32_t value = call.ValueLong();
    // The document keeps the edit mode; only the listed kEditModes values reach it.
    RefuseIf(ChoiceProblem(call.Member(), value, kEditModes));
    c.document_.SetEditMode(value);
  }

  static void EditFlags(DrawingControl& c, Invocation& call) {
    call.AllowAtMost(0);
    if (!call.IsPut()) {
      return call.Return(c.document_.EditFlags());
    }
    const std::int32_t value = call.ValueLong();
    RefuseIf(RangeProblem(call.Member(), value, kFlagsRange));
    c.document_.SetEditFlags(value);
  }

  static void DeviceContext(DrawingControl&, Invocation& call) {
    // A put is refused before the argument count is checked, so any write to hDC reports the put
    // itself.
    call.RefusePut();
    call.AllowAtMost(0);
    call.Return(std::int32_t{0});
  }

  static void Redraw(DrawingControl& c, Invocation& call) {
    call.AllowAtMost(0);
    if (!call.IsPut()) {
      // Reads answer 1 while painting runs and 0 while it is held back.
      return call.Return(static_cast<std::int32_t>(c.placement_.Redraw() ? 1 : 0));
    }
    const std::int32_t value = call.ValueLong();
    RefuseIf(RangeProblem(call.Member(), value, kSwitchRange));
    // Only 0 and 1 pass the range. The whole view repaints only when SetRedraw returns true.
    if (c.placement_.SetRedraw(value != 0)) {
      c.RepaintAll();
    }
  }

  static void Action(DrawingControl& c, Invocation& call) {
    call.AllowAtMost(0);
    if (!call.IsPut()) {
      // Action has no state of its own; reads always give 0.
      return call.Return(std::int32_t{0});
    }
    const std::int32_t action = call.ValueLong();
    RefuseIf(ChoiceProblem(call.Member(), action, {1, 2, 3}));
    // For action 3, history and any gesture are dropped first, even if no object turns out to be
    // removable.
    if (action == 3) {
      c.ObjectsReplacedByClient();
    }
    // Objects are visited from the highest number down, so a removal never renumbers an object
    // still to be visited. For example, with 1 and 3 selected, 3 goes first and then 1. Walking
    // upward would shift 3 to 2 after 1 was removed.
    for (int number = c.document_.GetDrawing().Count(); number >= 1; --number) {
      const DrawingObject& object = c.document_.GetDrawing().Object(number);
      if (action == 3 && object.selected && (object.move & kMoveNoDelete) == 0) {
        c.document_.RemoveObject(number);
      } else if (action != 3 && object.selected != (action == 1 && (object.move & kMoveNoSelect) == 0)) {
        c.document_.EditObject(number, [](DrawingObject& o) { o.selected = !o.selected; });
      }
    }
  }

  // A line or fill attribute, addressed by Current: in the objects at the
  // path of members, or in the picture settings.
  template <const ValueRange& range, std::int32_t PictureSettings::*pagePart, auto... objectPart>
  static void Style(DrawingControl& c, Invocation& call) {
    call.AllowAtMost(0);
    // The selected list is gathered only when Current is 1, since only that case needs it.
    const std::vector<int> selected = c.current_ == kCurrentSelected ? c.Targets(1) : std::vector<int>{};
    const int current = c.document_.CurrentObject();
    if (!call.IsPut()) {
      switch (c.current_) {
      case kCurrentNewObjects:
        return call.Return(FieldAt<objectPart...>(c.document_.NewObjectStyle()));
      case kCurrentPicture:
        return call.Return(c.document_.GetDrawing().Picture().*pagePart);
      case kCurrentSelected:
        // With Current 1, a read gives the first selected object's value, or 0 when nothing is
        // selected.
        return call.Return(
            selected.empty() ? 0 : FieldAt<objectPart...>(c.document_.GetDrawing().Object(selected.front())));
      default:
        return call.Return(current != 0 ? FieldAt<objectPart...>(c.document_.GetDrawing().Object(current)) : 0);
      }
    }
    // The value is range-checked in every mode, even when there is no current object to receive
    // it.
    const std::int32_t value = call.ValueLong();
    RefuseIf(RangeProblem(call.Member(), value, range));
    const auto set = [value](DrawingObject& o) { FieldAt<objectPart...>(o) = value; };
    switch (c.current_) {
    case kCurrentNewObjects:
      c.document_.EditNewObjectStyle(set);
      break;
    case kCurrentPicture:
      c.document_.EditPicture([value](PictureSettings& picture) { picture.*pagePart = value; });
      break;
    case kCurrentSelected:
      for (const int number : selected) {
        c.document_.EditObject(number, set);
      }
      break;
    default:
      if (current != 0) {
        c.document_.EditObject(current, set);
      }
      break;
    }
  }

  // The object that a member addresses: the current one, or the one whose
  // number the member takes; 0 for none.
  using ObjectChoice = int (*)(DrawingControl& c, Invocation& call);

  static int CurrentObject(DrawingControl& c, Invocation& call) {
    call.AllowAtMost(0);
    return c.document_.CurrentObject();
  }

  // The member's single argument names the object. An unknown number is refused, so unlike
  // CurrentObject this never returns 0.
  static int NumberedObject(DrawingControl& c, Invocation& call) {
    call.AllowAtMost(1);
    const std::int32_t number = call.Long(0);
    if (!c.document_.GetDrawing().IsNumber(number)) {
      Refuse("There is no object " + std::to_string(number) + ".");
    }
    return number;
  }

  // An attribute of an object, at a path of members. Without an object a
  // read gives 0 and a write, once its value is checked, changes nothing.
  template <ObjectChoice object, const ValueRange& range, auto... path>
  static void ObjectWhole(DrawingControl& c, Invocation& call) {
    const int number = object(c, call);
    if (!call.IsPut()) {
      // The field is read as a 32-bit whole number whatever its stored type, and 0 without an
      // object.
      return call.Return(number != 0 ? std::int32_t{FieldAt<path...>(c.document_.GetDrawing().Object(number))} : 0);
    }
    const std::int32_t value = call.ValueLong();
    RefuseIf(RangeProblem(call.Member(), value, range));
    if (number != 0) {
      c.document_.EditObject(number, [value](DrawingObject& o) { FieldAt<path...>(o) = value; });
    }
  }

  template <bool DrawingObject::*flag>
  static void ObjectSwitch(DrawingControl& c, Invocation& call) {
    const int number = CurrentObject(c, call);
    if (!call.IsPut()) {
      return call.Return(std::int32_t{number != 0 && c.document_.GetDrawing().Object(number).*flag ? 1 : 0});
    }
    // Any value the Invocation turns into a boolean is accepted.
    const bool value = call.ValueBool();
    if (number != 0) {
      c.document_.EditObject(number, [value](DrawingObject& o) { o.*flag = value; });
    }
  }

  // An edge of the current object's box; writing it resizes the object.
  template <double Box::*edge>
  static void ObjectEdge(DrawingControl& c, Invocation& call) {
    const int number = CurrentObject(c, call);
    if (!call.IsPut()) {
      // A read gives the edge as a whole number made by Whole.
      return call.Return(number != 0 ? Whole(c.document_.GetDrawing().Object(number).box.*edge) : 0);
    }
    const double value = call.ValueLong();
    // A coordinate outside the allowed range is refused even when no object is current.
    RefuseIf(CoordinateProblem(call.Member(), value));
    if (number == 0) {
      return;
    }
    Box box = c.document_.GetDrawing().Object(number).box;
    box.*edge = value;
    // An edge may meet the opposite one but not cross it. With left 10 and right 50, ObjLeft 50 is
    // accepted and ObjLeft 60 is refused.
    if (box.left > box.right || box.top > box.bottom) {
      Refuse(call.Member() + " " + std::to_string(static_cast<long long>(value)) +
             " would pass the opposite edge of the object.");
    }
    // Both the old box and the wanted one go to MapBetweenBoxes inside a single edit.
    c.document_.EditObject(number, [&](DrawingObject& o) { MapBetweenBoxes(o, o.box, box); });
  }

  static void ObjType(DrawingControl& c, Invocation& call) {
    call.RefusePut();
    const int number = CurrentObject(c, call);
    // ObjType is read only; it gives 0 with no current object.
    call.Return(number != 0 ? static_cast<std::int32_t>(c.document_.GetDrawing().Object(number).kind) : 0);
  }

  static void ObjNumber(DrawingControl& c, Invocation& call) {
    call.AllowAtMost(0);
    if (!call.IsPut()) {
      return call.Return(static_cast<std::int32_t>(c.document_.CurrentObject()));
    }
    // Writing 0 leaves no object current. Any other number must name an existing object, and the
    // refusal tells how many there are.
    const std::int32_t number = call.ValueLong();
    if (number != 0 && !c.document_.GetDrawing().IsNumber(number)) {
      Refuse("There is no object " + std::to_string(number) + "; the drawing has " +
             std::to_string(c.document_.GetDrawing().Count()) + ".");
    }
    c.document_.MakeCurrent(number);
  }

  static void ObjTag(DrawingControl& c, Invocation& call) {
    const int number = CurrentObject(c, call);
    if (!call.IsPut()) {
      return call.Return(number != 0 ? std::string_view(c.document_.GetDrawing().Object(number).tag)
                                     : std::string_view());
    }
    // The default tag takes any text, the empty one included.
    std::string value = call.ValueText();
    if (number != 0) {
      c.document_.EditObject(number, [&](DrawingObject& o) { o.tag = std::move(value); });
    }
  }

  static void ObjTagCount(DrawingControl& c, Invocation& call) {
    const int number = CurrentObject(c, call);
    const std::size_t have = number != 0 ? c.document_.GetDrawing().Object(number).tags.size() : 0;
    if (!call.IsPut()) {
      return call.Return(static_cast<std::int32_t>(have));
    }
    const std::int32_t count = call.ValueLong();
    // The count may only shrink. With three tags, writing 1 keeps the first and writing 4 is
    // refused. Without a current object the count is 0, so only 0 is accepted.
    if (count < 0 || static_cast<std::size_t>(count) > have) {
      Refuse("ObjTagCount can only drop tags: the object has " + std::to_string(have) + "; " + std::to_string(count) +
             " is refused.");
    }
    if (number != 0) {
      c.document_.EditObject(number, [count](DrawingObject& o) { o.tags.resize(static_cast<std::size_t>(count)); });
    }
  }

  // ObjTags(name) or ObjTags(position): where the tag lies in the object's
  // tags, -1 for none.
  static std::ptrdiff_t TagIndex(const DrawingObject& o, const Invocation& call) {
    // A position counts from 1. Position 2 among three tags gives index 1; 0 or 4 gives -1.
    if (!call.IsText(0)) {
      const std::int32_t position = call.Long(0);
      return position >= 1 && static_cast<std::size_t>(position) <= o.tags.size() ? position - 1 : -1;
    }
    const std::string name = call.Text(0);
    // Names match exactly, case included; the first tag with that name is used.
    const auto found =
        std::find_if(o.tags.begin(), o.tags.end(), [&](const NamedTag& tag) { return tag.name == name; });
    return found != o.tags.end() ? found - o.tags.begin() : -1;
  }

  static void ObjTags(DrawingControl& c, Invocation& call) {
    call.AllowAtMost(1);
    if (!call.IsText(0)) {
      // The position is read up front and its value discarded, so its checks run even when there
      // is no current object.
      call.Long(0);
    } else if (call.Text(0).empty()) {
      Refuse("A tag needs a name; ObjTag holds the object's default tag.");
    }
    const int number = c.document_.CurrentObject();
    if (!call.IsPut()) {
      const DrawingObject* object = number != 0 ? &c.document_.GetDrawing().Object(number) : nullptr;
      const std::ptrdiff_t index = object != nullptr ? TagIndex(*object, call) : -1;
      // An unknown name or position, or no current object, reads as empty text.
      return call.Return(index >= 0 ? std::string_view(object->tags[static_cast<std::size_t>(index)].value) : "");
    }
    const std::string value = call.ValueText();
    if (number == 0) {
      return;
    }
    const std::ptrdiff_t index = TagIndex(c.document_.GetDrawing().Object(number), call);
    // An unknown position is refused. An unknown name instead adds a tag, unless the value is
    // empty.
    if (index < 0 && !call.IsText(0)) {
      Refuse("The object has no tag " + std::to_string(call.Long(0)) + ".");
    }
    c.document_.EditObject(number, [&](DrawingObject& o) {
      if (index < 0) {
        // Writing empty text to a tag that does not exist changes nothing.
        if (!value.empty()) {
          o.tags.push_back({call.Text(0), value});
        }
      } else if (value.empty()) {
        o.tags.erase(o.tags.begin() + index);
      } else {
        o.tags[static_cast<std::size_t>(index)].value = value;
      }
    });
  }
};

void DrawingControl::Members::AddProperties(Table& table) {
  for (const RecordField<PictureSettings>& field : kPictureFields) {
    // Picture fields with an empty member name are left out of the table.
    if (!field.member.empty()) {
      table.push_back({field.member, field.id, Kind::Property, &field});
    }
  }
  for (const RecordField<TextAttributes>& field : kTextFields) {
    table.push_back({field.member, field.id, Kind::Property, &field});
  }
  using P = Properties;
  using O = DrawingObject;
  // Ids 1013 to 1050 follow the picture and text fields. GetIDsOfNames hands these ids out, and
  // Invoke looks them up.
  table.insert(
      table.end(),
      {
          {"Current", 1013, Kind::Property, &P::Current},
          {"EditMode", 1014, Kind::Property, &P::EditMode},
          {"EditFlags", 1015, Kind::Property, &P::EditFlags},
          {"EventMask", 1016, Kind::Property, &P::WholeSetting<&DrawingControl::eventMask_, kEventMaskRange>},
          {"HotSpots", 1017, Kind::Property, &P::WholeSetting<&DrawingControl::hotSpots_, kSwitchRange>},
          {"ExportOptions", 1018, Kind::Property, &P::WholeSetting<&DrawingControl::exportOptions_, kFlagsRange>},
          {"ScaleUnits", 1019, Kind::Property, &P::WholeSetting<&DrawingControl::scaleUnits_, kSwitchRange>},
          {"PictureType", 1020, Kind::Property, &P::PictureTypeSetting},
          {"ClipLeft", 1021, Kind::Property, &P::RealSetting<&DrawingControl::clipLeft_, kCoordinateRealRange>},
          {"ClipTop", 1022, Kind::Property, &P::RealSetting<&DrawingControl::clipTop_, kCoordinateRealRange>},
          {"ClipWidth", 1023, Kind::Property, &P::RealSetting<&DrawingControl::clipWidth_, kClipSizeRange>},
          {"ClipHeight", 1024, Kind::Property, &P::RealSetting<&DrawingControl::clipHeight_, kClipSizeRange>},
          {"hDC", 1025, Kind::Property, &P::DeviceContext},
          {"Redraw", 1026, Kind::Property, &P::Redraw},
          {"Action", 1027, Kind::Property, &P::Action},
          {"FillColor", 1028, Kind::Property,
           &P::Style<kColourRange, &PictureSettings::picBackColor, &O::fill, &FillAttributes::colour>},
          {"FillStyle", 1029, Kind::Property,
           &P::Style<kFillStyleRange, &PictureSettings::pageFillStyle, &O::fill, &FillAttributes::style>},
          {"LineColor", 1030, Kind::Property,
           &P::Style<kColourRange, &PictureSettings::picBorderColor, &O::line, &LineAttributes::colour>},
          {"LineWidth", 1031, Kind::Property,
           &P::Style<kLineWidthRange, &PictureSettings::pageLineWidth, &O::line, &LineAttributes::width>},
          {"LineStyle", 1032, Kind::Property,
           &P::Style<kLineStyleRange, &PictureSettings::pageLineStyle, &O::line, &LineAttributes::style>},
          {"ObjLeft", 1033, Kind::Property, &P::ObjectEdge<&Box::left>},
          {"ObjTop", 1034, Kind::Property, &P::ObjectEdge<&Box::top>},
          {"ObjRight", 1035, Kind::Property, &P::ObjectEdge<&Box::right>},
          {"ObjBottom", 1036, Kind::Property, &P::ObjectEdge<&Box::bottom>},
          {"ObjHotSpot", 1037, Kind::Property, &P::ObjectWhole<&P::CurrentObject, kFlagsRange, &O::hotSpot>},
          {"ObjMove", 1038, Kind::Property, &P::ObjectWhole<&P::CurrentObject, kFlagsRange, &O::move>},
          {"ObjStatus", 1039, Kind::Property, &P::ObjectWhole<&P::CurrentObject, kAnyLong, &O::status>},
          {"ObjVisible", 1040, Kind::Property, &P::ObjectSwitch<&O::highlight>},
          {"ObjSelected", 1041, Kind::Property, &P::ObjectSwitch<&O::selected>},
          {"LinkLabel", 1042, Kind::Property,
           &P::ObjectWhole<&P::CurrentObject, kLinkLabelRange, &O::link, &LinkAttributes::label>},
          {"LinkStyle", 1043, Kind::Property,
           &P::ObjectWhole<&P::NumberedObject, kLinkStyleRange, &O::link, &LinkAttributes::style>},
          {"LinkLength", 1044, Kind::Property,
           &P::ObjectWhole<&P::NumberedObject, kLinkSizeRange, &O::link, &LinkAttributes::length>},
          {"LinkWidth", 1045, Kind::Property,
           &P::ObjectWhole<&P::NumberedObject, kLinkSizeRange, &O::link, &LinkAttributes::width>},
          {"ObjType", 1046, Kind::Property, &P::ObjType},
          {"ObjNumber", 1047, Kind::Property, &P::ObjNumber},
          {"ObjTag", 1048, Kind::Property, &P::ObjTag},
          {"ObjTagCount", 1049, Kind::Property, &P::ObjTagCount},
          {"ObjTags", 1050, Kind::Property, &P::ObjTags},
      });
}

const DrawingControl::Members::Table& DrawingControl::Members::All() {
  // Built once on first use and never changed, so the Entry pointers that the lookup maps keep
  // stay valid.
  static const Table table = [] {
    Table all;
    AddProperties(all);
    AddMethods(all);
    return all;
  }();
  return table;
}

const DrawingControl::Members::Entry* DrawingControl::Members::Find(ole::DISPID id) {
  static const std::map<ole::DISPID, const Entry*> byId = [] {
    std::map<ole::DISPID, const Entry*> map;
    for (const Entry& entry : All()) {
      // emplace keeps the first entry for an id, so a later duplicate id is never found by number.
      map.emplace(entry.id, &entry);
    }
    return map;
  }();
  const auto found = byId.find(id);
  return found != byId.end() ? found->second : nullptr;
}

const DrawingControl::Members::Entry* DrawingControl::Members::Find(std::u16string_view name) {
  static const std::map<std::string, const Entry*, std::less<>> byName = [] {
    std::map<std::string, const Entry*, std::less<>> map;
    for (const Entry& entry : All()) {
      // Entry names are keyed by their LowerCase form, so a lookup matches them regardless of
      // ASCII case.
      map.emplace(LowerCase(ole::Utf16FromUtf8(entry.name)), &entry);
    }
    return map;
  }();
  const auto found = byName.find(LowerCase(name));
  return found != byName.end() ? found->second : nullptr;
}

void DrawingControl::Members::Dispatch(DrawingControl& control, const Entry& entry, std::uint16_t flags,
                                       ole::DISPPARAMS* params, ole::VARIANT* result) {
  const bool put = (flags & (ole::DISPATCH_PROPERTYPUT | ole::DISPATCH_PROPERTYPUTREF)) != 0;
  // Writing to a method is answered as member-not-found.
  if (put && entry.kind == Kind::Method) {
    AutomationError error;
    error.status = ole::DISP_E_MEMBERNOTFOUND;
    throw error;
  }
  // A property with an id below kFirstOwnId that is called as a method with exactly one argument
  // is treated as a put of that argument.
  const bool setByCall = entry.kind == Kind::Property && entry.id < kFirstOwnId && !put &&
                         (flags & ole::DISPATCH_METHOD) != 0 && params->cArgs == 1;
  Invocation call(entry.name, setByCall ? ole::DISPATCH_PROPERTYPUT : flags, params, result);
  std::visit(
      Overloaded{[&](Handler handler) { handler(control, call); },
                 [&](const RecordField<PictureSettings>* field) { Properties::PictureField(control, call, *field); },
                 [&](const RecordField<TextAttributes>* field) { Properties::TextField(control, call, *field); }},
      entry.action);
}

// Reads the real at the given argument position and refuses it when it lies outside the coordinate
// range.
double DrawingControl::Members::Coordinate(const Invocation& call, std::uint32_t position) {
  const double value = call.Real(position);
  RefuseIf(CoordinateProblem(call.Member(), value));
  return value;
}

} // namespace canvas
