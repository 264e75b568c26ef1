#pragma once

#include "canvas/automation/DrawingControl.h"
#include "canvas/automation/Invocation.h"
#include "canvas/model/RecordField.h"

#include <string_view>
#include <variant>
#include <vector>

namespace canvas {

// The control's automation members: their names, dispatch identifiers and
// what each does. Properties are read and written, methods called. A
// property whose dispatch identifier the original control fixed (7, 8, 9,
// 10, 15, 16, 179) is also written by calling it as a method with the value
// as its one argument.
struct DrawingControl::Members {
  enum class Kind { Property, Method };
  using Handler = void (*)(DrawingControl& control, Invocation& call);
  // What a member does: a handler of its own, or reading and writing a
  // field of the picture settings or of the current text object.
  using Action = std::variant<Handler, const RecordField<PictureSettings>*, const RecordField<TextAttributes>*>;
  struct Entry {
    std::string_view name;
    ole::DISPID id;
    Kind kind;
    Action action;
  };
  using Table = std::vector<Entry>;

  // The dispatch identifiers below this one are those the original control
  // fixed; the others are the control's own.
  static constexpr ole::DISPID kFirstOwnId = 1000;

  static const Table& All();
  static const Entry* Find(ole::DISPID id);
  // Letter case does not matter.
  static const Entry* Find(std::u16string_view name);
  static void Dispatch(DrawingControl& control, const Entry& entry, std::uint16_t flags, ole::DISPPARAMS* params,
                       ole::VARIANT* result);
  // A logical coordinate argument, whole or not, within the coordinate limit.
  static double Coordinate(const Invocation& call, std::uint32_t position);

private:
  // The handlers of the properties (DrawingControlMembers.cpp) and of the
  // methods (DrawingControlMethods.cpp), and their rows of the table.
  struct Properties;
  struct Methods;
  static void AddProperties(Table& table);
  static void AddMethods(Table& table);
};

} // namespace canvas
