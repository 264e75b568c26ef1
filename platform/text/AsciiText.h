#pragma once

#include <string_view>

namespace text {

// The small text helpers of the platform. They look at texts byte by byte
// and know only ASCII digits, letters, blanks and white space, so UTF-8
// passes through them untouched.

constexpr bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Without blanks (' ') at the end. Inline: every member access starts here.
inline std::string_view TrimTrailingBlanks(std::string_view text) {
  while (!text.empty() && text.back() == ' ') {
    text.remove_suffix(1);
  }
  return text;
}
// Without blanks and tabs at either end.
std::string_view TrimBlanksAndTabs(std::string_view text);
// Without white space (blanks, tabs, line ends) at either end.
std::string_view TrimWhiteSpace(std::string_view text);

// Equal but for the letter case of ASCII letters.
bool EqualsIgnoringCase(std::string_view a, std::string_view b);

// Orders texts without regard to the letter case of ASCII letters, so that
// texts that EqualsIgnoringCase finds equal are one key of a map; it looks
// keys up by string_view.
struct LessIgnoringCase {
  using is_transparent = void;
  bool operator()(std::string_view a, std::string_view b) const;
};

} // namespace text
