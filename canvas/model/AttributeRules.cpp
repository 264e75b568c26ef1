/*
 * Checks a value against an integer range, a list of choices or a real range. The result is an
 * empty string when the value is accepted. Otherwise it is one sentence naming the field, what it
 * takes and the refused value. Callers test the string for emptiness; nothing is thrown.
 */
#include "canvas/model/AttributeRules.h"

#include "platform/ole/Variant.h"

#include <cmath>

namespace canvas {

std::string RangeProblem(std::string_view what, std::int64_t value, ValueRange range) {
  if (range.Contains(value)) {
    return {};
  }
  return std::string(what) + " must lie between " + std::to_string(range.low) + " and " + std::to_string(range.high) +
         "; " + std::to_string(value) + " is refused.";
}

std::string ChoiceProblem(std::string_view what, std::int64_t value, std::span<const std::int32_t> allowed) {
  std::string list;
  for (const std::int32_t choice : allowed) {
    if (choice == value) {
      return {};
    }
    // Choices are joined with ", " as the scan goes, and a match returns before the list is
    // finished. For allowed {0, 1, 3} and value 2 the sentence reads "EditMode takes 0, 1, 3; 2 is
    // refused."
    list += (list.empty() ? "" : ", ") + std::to_string(choice);
  }
  return std::string(what) + " takes " + list + "; " + std::to_string(value) + " is refused.";
}

std::string RealProblem(std::string_view what, double value, RealRange range) {
  // The finiteness test refuses NaN and the infinities whatever the bounds are.
  if (std::isfinite(value) && value >= range.low && value <= range.high) {
    return {};
  }
  return std::string(what) + " must lie between " + ole::RealToText(range.low) + " and " + ole::RealToText(range.high) +
         "; " + ole::RealToText(value) + " is refused.";
}

std::string CoordinateProblem(std::string_view what, double value) {
  return RealProblem(what, value, kCoordinateRealRange);
}

std::string PointCountProblem(ObjectKind kind, std::size_t count) {
  std::size_t least = 0;
  std::size_t most = 0;
  // Kinds not named here keep least = most = 0, so a box kind passes only with no points. A
  // rectangle with 4 points gives "An object of kind 2 takes 0 points, not 4."
  switch (kind) {
  case ObjectKind::Line:
  case ObjectKind::Link:
    least = most = 2;
    break;
  case ObjectKind::Polyline:
    least = 2;
    // SIZE_MAX stands for no upper bound, which makes the sentence say "at least".
    most = SIZE_MAX;
    break;
  case ObjectKind::Polygon:
    least = 3;
    most = SIZE_MAX;
    break;
  default:
    break;
  }
  if (count >= least && count <= most) {
    return {};
  }
  const std::string wanted = least == most ? std::to_string(least) : "at least " + std::to_string(least);
  return "An object of kind " + std::to_string(static_cast<int>(kind)) + " takes " + wanted + " points, not " +
         std::to_string(count) + ".";
}

} // namespace canvas
