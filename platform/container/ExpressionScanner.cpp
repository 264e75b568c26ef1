/*
 * Takes member expressions such as Item(1, "a") apart in one pass, and reads the quoted texts,
 * whole numbers and numeric container property names in them. Scan cuts the name at the first
 * character marked in kEndsMemberName. ScanArgumentList then cuts each argument with CutArgument,
 * which finds the end of a quoted argument with ClosingQuote. Every result is a view into the
 * scanned text, so that text must outlive it.
 */
#include "platform/container/ExpressionScanner.h"

#include "platform/text/AsciiText.h"

#include <array>
#include <charconv>
#include <limits>

namespace container {

namespace {

// A leading number below this names no container property.
constexpr std::int32_t kFirstContainerProperty = 28672;

using text::IsDigit;

// The characters that end a member name, looked up by their byte value:
// names are scanned on every access.
constexpr std::array<bool, 256> kEndsMemberName = [] {
  std::array<bool, 256> ends{};
  for (const unsigned char c : {' ', '(', ')', ',', '.', '='}) {
    ends[c] = true;
  }
  return ends;
}();

// The unsigned cast keeps bytes above 127 inside the table.
bool EndsMemberName(char c) { return kEndsMemberName[static_cast<unsigned char>(c)]; }

// The position of the quote that closes the quoted text opening at
// text[open], or npos when it stays open.
std::size_t ClosingQuote(std::string_view text, std::size_t open) {
  // A doubled quote is passed over as a literal quote. For "a""b" with open 0, the pair at 2 and 3
  // is skipped and 5 is returned.
  for (std::size_t at = open + 1; at < text.size(); ++at) {
    if (text[at] != '"') {
      continue;
    }
    if (at + 1 < text.size() && text[at + 1] == '"') {
      ++at;
      continue;
    }
    return at;
  }
  return std::string_view::npos;
}

std::size_t SkipBlanks(std::string_view text, std::size_t at) {
  while (at < text.size() && text[at] == ' ') {
    ++at;
  }
  return at;
}

// Cuts the argument that starts at text[at] (blanks already skipped) and
// leaves at on the character after it; false when the list breaks off.
bool CutArgument(std::string_view text, std::size_t& at, ArgumentText& argument) {
  // A quoted argument must be followed directly by a comma or ")", so even a blank after its
  // closing quote makes the caller fail.
  if (at < text.size() && text[at] == '"') {
    const std::size_t close = ClosingQuote(text, at);
    if (close == std::string_view::npos) {
      return false;
    }
    argument = {text.data() + at + 1, close - at - 1, true};
    at = close + 1;
    return true;
  }
  std::size_t end = at;
  // An unquoted argument runs to the next comma or ")", keeping any blanks and quotes inside it.
  // Reaching the end means the list has no ")".
  while (end < text.size() && text[end] != ',' && text[end] != ')') {
    ++end;
  }
  if (end == text.size()) {
    return false;
  }
  argument = {text.data() + at, end - at, false};
  at = end;
  return true;
}

bool ScanArgumentList(std::string_view text, std::size_t at, std::size_t argumentLimit, ScannedExpression& scanned) {
  at = SkipBlanks(text, at);
  // An empty list such as f( ) holds zero arguments, and like every list it must end the text.
  if (at < text.size() && text[at] == ')') {
    return at + 1 == text.size();
  }
  const std::size_t limit = std::min(argumentLimit, ScannedExpression::kMaxArguments);
  for (;;) {
    ArgumentText argument;
    at = SkipBlanks(text, at);
    if (!CutArgument(text, at, argument)) {
      return false;
    }
    if (scanned.argumentCount < limit) {
      scanned.arguments[scanned.argumentCount++] = argument;
    }
    if (at >= text.size()) {
      return false;
    }
    if (text[at] == ')') {
      return at + 1 == text.size();
    }
    if (text[at] != ',') {
      return false;
    }
    ++at;
  }
}

} // namespace

std::optional<std::int32_t> ExpressionScanner::ContainerPropertyNumber(std::string_view text) {
  if (!MayNameContainerProperty(text)) {
    return std::nullopt;
  }
  std::size_t digits = 0;
  // Only the leading digits count, and the check above makes the first one a digit. For example
  // "30000x" gives 30000 and "12" gives nothing. An overflowing run is clamped to the int32
  // maximum, so it still names a property.
  while (digits < text.size() && IsDigit(text[digits])) {
    ++digits;
  }
  std::int32_t number = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + digits, number);
  (void)end;
  if (error == std::errc::result_out_of_range) {
    number = std::numeric_limits<std::int32_t>::max();
  }
  return number >= kFirstContainerProperty ? std::optional(number) : std::nullopt;
}

bool ExpressionScanner::Scan(std::string_view expression, std::size_t argumentLimit, ScannedExpression& scanned) {
  std::size_t at = 0;
  while (at < expression.size() && !EndsMemberName(expression[at])) {
    ++at;
  }
  scanned.name = expression.substr(0, at);
  scanned.hasArgumentList = false;
  scanned.argumentCount = 0;
  // For example "(1)" and ".x" fail for want of a name. "Caption" alone succeeds with no list, and
  // "Caption = 1" fails at the blank.
  if (scanned.name.empty()) {
    return false;
  }
  if (at == expression.size()) {
    return true;
  }
  if (expression[at] != '(') {
    return false;
  }
  scanned.hasArgumentList = true;
  return ScanArgumentList(expression, at + 1, argumentLimit, scanned);
}

std::string ExpressionScanner::QuotedContent(std::string_view text) {
  // Without a closing quote the rest of the text is taken, and anything after a closing quote is
  // dropped.
  const std::size_t close = ClosingQuote(text, 0);
  return UndoubleQuotes(text.substr(1, close == std::string_view::npos ? std::string_view::npos : close - 1));
}

std::string ExpressionScanner::UndoubleQuotes(std::string_view content) {
  std::string undoubled;
  undoubled.reserve(content.size());
  // Each pair "" gives one quote and a lone quote is kept, so a""b becomes a"b.
  for (std::size_t at = 0; at < content.size(); ++at) {
    undoubled.push_back(content[at]);
    if (content[at] == '"' && at + 1 < content.size() && content[at + 1] == '"') {
      ++at;
    }
  }
  return undoubled;
}

bool ExpressionScanner::ReadWholeNumber(std::string_view text, bool allowPlus, std::int32_t& number) {
  // from_chars reads a "-" of its own, never a "+".
  const bool hasPlus = allowPlus && !text.empty() && text.front() == '+';
  const std::string_view signedDigits = text.substr(hasPlus ? 1 : 0);
  // For example "+12" with allowPlus reads 12, and "+-3" fails here. "2147483648", "12a" and empty
  // text fail in from_chars or at the end check.
  if (hasPlus && (signedDigits.empty() || !IsDigit(signedDigits.front()))) {
    return false;
  }
  const char* const end = signedDigits.data() + signedDigits.size();
  std::int32_t value = 0;
  const auto [stop, error] = std::from_chars(signedDigits.data(), end, value);
  if (error != std::errc() || stop != end) {
    return false;
  }
  number = value;
  return true;
}

} // namespace container
