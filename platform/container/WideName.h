#pragma once

#include "platform/ole/Bstr.h"

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace container {

// A member name as the control's wide characters, as the general
// conversion, ole::Utf16FromUtf8, gives them. Short plain names, the usual
// case, are widened in place without touching the heap; the fuzz targets
// hold that way against the general one. Inline: every member access
// widens its name.
class WideName {
public:
  explicit WideName(std::string_view name) {
    if (name.size() < kInPlace) {
      // Widens every byte and looks at what it widened only at the end, a
      // loop without exits that the compiler turns into vector code.
      unsigned char allBits = 0;
      for (std::size_t at = 0; at < name.size(); ++at) {
        const auto byte = static_cast<unsigned char>(name[at]);
        allBits |= byte;
        inPlace_[at] = byte;
      }
      if (allBits < 0x80) {
        inPlace_[name.size()] = u'\0';
        text_ = inPlace_.data();
        return;
      }
    }
    converted_ = ole::Utf16FromUtf8(name);
    text_ = converted_.c_str();
  }
  WideName(const WideName&) = delete;
  WideName& operator=(const WideName&) = delete;

  // Terminated, as the control reads a name.
  const ole::OLECHAR* get() const { return text_; }

private:
  static constexpr std::size_t kInPlace = 64;
  std::array<ole::OLECHAR, kInPlace> inPlace_;
  std::u16string converted_;
  const ole::OLECHAR* text_;
};

} // namespace container
