// Arbitrary text through every conversion the container relies on, and
// every result back to text. The short ways of the run time, beside its
// general rules, must agree with them on every input: reading a plain whole
// number as a LONG, and a LONG turned into text.
#include "platform/ole/NumberText.h"
#include "platform/ole/Variant.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

namespace {

// A disagreement is a fault of the short way: it stops the run, which
// keeps the input.
void ExpectAgreement(bool agree, const char* what) {
  if (!agree) {
    std::fprintf(stderr, "The short way and the general rule disagree on %s.\n", what);
    std::abort();
  }
}

// A LONG result read from the text both ways.
void ExpectTheSameLong(std::string_view text) {
  ExpectAgreement(ole::NumberText::ReadLong(text) == ole::NumberText::ReadLongByGeneralRule(text), "reading a LONG");
}

// A LONG turned into text directly, by the general conversion, and by the
// wrapper's rendering.
void ExpectTheSameText(std::int32_t value) {
  const ole::VARIANT number = ole::MakeI4(value);
  std::string direct;
  std::string general;
  const bool directDone = ole::VariantToText(number, direct);
  const bool generalDone = ole::VariantToTextByGeneralRule(number, general);
  ExpectAgreement(directDone == generalDone && direct == general && direct == ole::NumberText::Long(value),
                  "a LONG as text");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  constexpr ole::VARTYPE kTargets[] = {ole::VT_I2,  ole::VT_I4,  ole::VT_R4,  ole::VT_R8,   ole::VT_BOOL,
                                       ole::VT_UI1, ole::VT_UI2, ole::VT_UI4, ole::VT_BSTR, ole::VT_EMPTY};
  for (const ole::VARTYPE target : kTargets) {
    ole::VariantHolder source(ole::MakeText(text));
    ole::VariantHolder converted;
    if (ole::Succeeded(ole::VariantChangeType(converted.get(), source.get(), target))) {
      std::string back;
      std::string backByGeneralRule;
      const bool done = ole::VariantToText(converted.value(), back);
      const bool doneByGeneralRule = ole::VariantToTextByGeneralRule(converted.value(), backByGeneralRule);
      ExpectAgreement(done == doneByGeneralRule && back == backByGeneralRule, "a result as text");
    }
  }
  ExpectTheSameLong(text);
  ExpectTheSameText(ole::NumberText::ReadLong(text));
  // The first four bytes as a LONG, to reach every value.
  std::int32_t raw = 0;
  std::memcpy(&raw, data, size < sizeof raw ? size : sizeof raw);
  ExpectTheSameText(raw);
  return 0;
}
