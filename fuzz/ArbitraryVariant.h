#pragma once

// Automation values that fuzz input chooses, for the targets that hand
// values to the container and to the program's event callback.
#include "platform/ole/Variant.h"
#include "tests/support/controls/RecordingControl.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>

namespace fuzzing {

// The longest text one choice of the input takes.
inline constexpr std::size_t kMaxText = 4096;

inline ole::VARIANT Typed(ole::VARTYPE type) {
  return testsupport::VariantOf(type, [](ole::VARIANT&) {});
}

// A value of a type the data chooses; by-reference values point into
// storage that outlives their use.
inline ole::VARIANT ArbitraryValue(FuzzedDataProvider& input, std::int32_t& referenced, ole::VARIANT& inner) {
  switch (input.ConsumeIntegralInRange(0, 11)) {
  case 0:
    return ole::MakeI2(input.ConsumeIntegral<std::int16_t>());
  case 1:
    return ole::MakeI4(input.ConsumeIntegral<std::int32_t>());
  case 2: {
    ole::VARIANT value = Typed(ole::VT_R4);
    value.fltVal = input.ConsumeFloatingPoint<float>();
    return value;
  }
  case 3:
    return ole::MakeR8(input.ConsumeFloatingPoint<double>());
  case 4:
    return ole::MakeText(input.ConsumeRandomLengthString(kMaxText));
  case 5: {
    ole::VARIANT value = Typed(ole::VT_BOOL);
    value.boolVal = input.ConsumeIntegral<std::int16_t>();
    return value;
  }
  case 6: {
    ole::VARIANT value = Typed(ole::VT_UI1);
    value.bVal = input.ConsumeIntegral<std::uint8_t>();
    return value;
  }
  case 7:
    return ole::MakeError(input.ConsumeIntegral<std::int32_t>());
  case 8: {
    referenced = input.ConsumeIntegral<std::int32_t>();
    ole::VARIANT value = Typed(ole::VT_BYREF | ole::VT_I4);
    value.plVal = &referenced;
    return value;
  }
  case 9: {
    inner = ole::MakeI4(input.ConsumeIntegral<std::int32_t>());
    ole::VARIANT value = Typed(ole::VT_BYREF | ole::VT_VARIANT);
    value.pvarVal = &inner;
    return value;
  }
  case 10:
    return Typed(ole::VT_NULL);
  default:
    return Typed(ole::VT_EMPTY);
  }
}

} // namespace fuzzing
