/*
 * Cuts UTF-8 text to a byte budget on a character boundary and pads it into fixed-width fields.
 */
#include "platform/ole/FixedText.h"

namespace ole {

namespace {
bool IsContinuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }
} // namespace

std::string_view CutText(std::string_view text, std::size_t maxBytes) {
  if (text.size() <= maxBytes) {
    return text;
  }
  std::size_t end = maxBytes;
  // text[end] exists because text is longer than maxBytes; for "é" (two bytes) and maxBytes 1, end
  // falls back to 0.
  while (end > 0 && IsContinuationByte(text[end])) {
    --end;
  }
  return text.substr(0, end);
}

std::string FixedText(std::string_view text, std::size_t width) {
  std::string field(CutText(text, width));
  field.resize(width, ' ');
  return field;
}

} // namespace ole
