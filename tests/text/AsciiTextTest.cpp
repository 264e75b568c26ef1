/*
 * Checks the ASCII-only text helpers against tables of inputs. It covers three trims that differ
 * in which characters they drop and from which ends, and case-insensitive equality and ordering,
 * which also serves as a std::map comparator.
 */
#include "platform/text/AsciiText.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace text {
namespace {

TEST(AsciiText, EachTrimTakesItsOwnCharactersFromItsOwnEnds) {
  // Each row gives a text and what each trim leaves of it. The trailing-blanks trim drops only
  // spaces at the end, so a tab stops it. The blanks-and-tabs trim drops spaces and tabs at both
  // ends. Only the white-space trim also drops line breaks, vertical tabs and form feeds, and
  // bytes above ASCII stay.
  const struct {
    std::string_view text;
    std::string_view trailingBlanks;
    std::string_view blanksAndTabs;
    std::string_view whiteSpace;
  } cases[] = {
      {"  Click to paint  ", "  Click to paint", "Click to paint", "Click to paint"},
      {"\t 12 \t", "\t 12 \t", "12", "12"},
      {"\r\n12\n", "\r\n12\n", "\r\n12\n", "12"},
      {" \v\f ", " \v\f", "\v\f", ""},
      {"   ", "", "", ""},
      {"", "", "", ""},
      {" caf\xC3\xA9 ", " caf\xC3\xA9", "caf\xC3\xA9", "caf\xC3\xA9"},
  };
  for (const auto& test : cases) {
    // All rows share one test, so the trace names the row that failed.
    SCOPED_TRACE(testing::Message() << '"' << test.text << '"');
    EXPECT_EQ(TrimTrailingBlanks(test.text), test.trailingBlanks);
    EXPECT_EQ(TrimBlanksAndTabs(test.text), test.blanksAndTabs);
    EXPECT_EQ(TrimWhiteSpace(test.text), test.whiteSpace);
  }
}

TEST(AsciiText, LetterCaseOfAsciiLettersAloneIsIgnored) {
  EXPECT_TRUE(EqualsIgnoringCase("DragFullWindows", "dragfullwindows"));
  EXPECT_TRUE(EqualsIgnoringCase("", ""));
  EXPECT_FALSE(EqualsIgnoringCase("TRUE", "TRUE "));
  EXPECT_FALSE(EqualsIgnoringCase("\xC3\xA9", "\xC3\x89")) << "é and É are not ASCII letters";

  // Lookup by a string_view compiles only because the comparator is transparent. Keys that differ
  // only in ASCII case are equivalent, so the lookup finds the entry and the second emplace is
  // refused.
  std::map<std::string, int, LessIgnoringCase> keys{{"MDRAW.MDrawCtrl.3", 1}};
  EXPECT_TRUE(keys.contains(std::string_view("mdraw.mdrawctrl.3")));
  EXPECT_FALSE(keys.emplace("Mdraw.MdrawCtrl.3", 2).second) << "one key, whatever its case";
  // Ordering folds case before comparing, so "abc" against "ABD" compares as abc with abd and
  // comes first.
  EXPECT_TRUE(LessIgnoringCase()("abc", "ABD"));
  EXPECT_FALSE(LessIgnoringCase()("ABD", "abc"));
}

} // namespace
} // namespace text
