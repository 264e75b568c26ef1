/*
 * Implements the ASCII text helpers with string_view slicing and std::tolower on each byte cast to
 * unsigned char, so bytes from 128 up are never passed as negative values.
 */
#include "platform/text/AsciiText.h"

#include <algorithm>
#include <cctype>

namespace text {

namespace {

std::string_view Trim(std::string_view text, std::string_view characters) {
  const std::size_t first = text.find_first_not_of(characters);
  // When every character is one to trim, the result is an empty view; for example, "  " gives "".
  if (first == std::string_view::npos) {
    return {};
  }
  return text.substr(first, text.find_last_not_of(characters) - first + 1);
}

char Lower(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }

} // namespace

std::string_view TrimBlanksAndTabs(std::string_view text) { return Trim(text, " \t"); }

std::string_view TrimWhiteSpace(std::string_view text) { return Trim(text, " \t\n\v\f\r"); }

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  // The four-iterator std::equal also compares lengths, so "ab" and "abc" differ.
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) { return Lower(x) == Lower(y); });
}

bool LessIgnoringCase::operator()(std::string_view a, std::string_view b) const {
  return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                      [](char x, char y) { return Lower(x) < Lower(y); });
}

} // namespace text
