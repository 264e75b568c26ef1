/*
 * Implements heap-allocated, length-prefixed UTF-16 strings and the UTF-8 conversions around them.
 * Each BSTR comes from one malloc block that holds the byte length, then the characters, then a
 * terminating 0. The pointer handed out addresses the characters, so SysFreeString and the length
 * queries step back over the prefix. Text conversions go through QString.
 */
#include "platform/ole/Bstr.h"

#include <QString>

#include <cstdlib>
#include <cstring>
#include <limits>
#include <new>

namespace ole {

namespace {

// The byte length is stored in the four bytes in front of the characters.
std::uint32_t* PrefixOf(BSTR text) { return reinterpret_cast<std::uint32_t*>(text) - 1; }

} // namespace

BSTR SysAllocStringLen(const OLECHAR* text, std::uint32_t length) {
  // The largest length whose byte count, with prefix and terminator added, still fits in 32 bits.
  constexpr std::uint32_t kMaxLength =
      (std::numeric_limits<std::uint32_t>::max() - sizeof(std::uint32_t)) / sizeof(OLECHAR) - 1;
  if (length > kMaxLength) {
    return nullptr;
  }
  const std::size_t bytes = std::size_t{length} * sizeof(OLECHAR);
  // For length 3 this is 4 prefix bytes, 6 character bytes and 2 terminator bytes, 12 in all.
  auto* block = static_cast<std::uint32_t*>(std::malloc(sizeof(std::uint32_t) + bytes + sizeof(OLECHAR)));
  if (block == nullptr) {
    return nullptr;
  }
  block[0] = static_cast<std::uint32_t>(bytes);
  auto* characters = reinterpret_cast<OLECHAR*>(block + 1);
  if (text != nullptr) {
    std::memcpy(characters, text, bytes);
  } else {
    // Without source text the characters are zeroed, giving a string of length zero characters.
    std::memset(characters, 0, bytes);
  }
  characters[length] = u'\0';
  return characters;
}

BSTR SysAllocString(const OLECHAR* text) {
  if (text == nullptr) {
    return nullptr;
  }
  return SysAllocStringLen(text, static_cast<std::uint32_t>(std::char_traits<char16_t>::length(text)));
}

void SysFreeString(BSTR text) {
  if (text != nullptr) {
    // Frees the block from its start, the prefix, not from the pointer that was handed out.
    std::free(PrefixOf(text));
  }
}

std::uint32_t SysStringByteLen(BSTR text) { return text == nullptr ? 0 : *PrefixOf(text); }

std::uint32_t SysStringLen(BSTR text) { return SysStringByteLen(text) / sizeof(OLECHAR); }

std::u16string Utf16FromUtf8(std::string_view text) {
  const QString converted = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
  return converted.toStdU16String();
}

std::string Utf8FromUtf16(std::u16string_view text) {
  // Qt would turn an unpaired surrogate into '?'; the replacement character
  // says more plainly that something was lost.
  QString wide(reinterpret_cast<const QChar*>(text.data()), static_cast<qsizetype>(text.size()));
  for (qsizetype i = 0; i < wide.size(); ++i) {
    const QChar c = wide.at(i);
    // A high surrogate followed by a low one is a valid pair; both are kept and the low one is
    // skipped.
    const bool pairedHigh = c.isHighSurrogate() && i + 1 < wide.size() && wide.at(i + 1).isLowSurrogate();
    if (pairedHigh) {
      ++i;
    } else if (c.isSurrogate()) {
      wide[i] = QChar::ReplacementCharacter;
    }
  }
  const QByteArray converted = wide.toUtf8();
  return std::string(converted.constData(), static_cast<std::size_t>(converted.size()));
}

BSTR BstrFromUtf8(std::string_view text) {
  // Like SysAllocStringLen, it answers null when memory runs out.
  try {
    const std::u16string wide = Utf16FromUtf8(text);
    return SysAllocStringLen(wide.data(), static_cast<std::uint32_t>(wide.size()));
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

// A null BSTR has length 0, so it converts to an empty string.
std::string Utf8FromBstr(BSTR text) { return Utf8FromUtf16(std::u16string_view(text, SysStringLen(text))); }

} // namespace ole
