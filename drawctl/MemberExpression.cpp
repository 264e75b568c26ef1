/*
 * Builds the text of a member call for the container: the name and an open parenthesis, then each
 * argument in call order, and the closing parenthesis only when Text is read.
 */
#include "drawctl/MemberExpression.h"

#include "platform/ole/NumberText.h"
#include "platform/text/AsciiText.h"

namespace drawctl {

MemberExpression::MemberExpression(std::string_view memberName) : text_(memberName) { text_ += '('; }

// Puts a comma before every argument but the first, so Long(1) then Long(2) on "M" gives "M(1,2".
std::string& MemberExpression::NextArgument() {
  if (hasArguments_) {
    text_ += ',';
  }
  hasArguments_ = true;
  return text_;
}

MemberExpression& MemberExpression::Long(std::int32_t value) {
  NextArgument() += ole::NumberText::Long(value);
  return *this;
}

MemberExpression& MemberExpression::Real(double value) {
  NextArgument() += ole::NumberText::Real(value);
  return *this;
}

MemberExpression& MemberExpression::Quoted(std::string_view text) {
  NextArgument().append(1, '"').append(text::TrimTrailingBlanks(text)).append(1, '"');
  return *this;
}

MemberExpression& MemberExpression::Bare(std::string_view text) {
  NextArgument() += text::TrimTrailingBlanks(text);
  return *this;
}

// The name after '&' is not trimmed.
MemberExpression& MemberExpression::Reference(std::string_view boundName) {
  NextArgument().append(1, '&').append(boundName);
  return *this;
}

// Leaves text_ open, so more arguments can still follow.
std::string MemberExpression::Text() const { return text_ + ')'; }

} // namespace drawctl
