#include "platform/window/FontsReadAhead.h"

#include <QFont>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QStringList>

#include <gtest/gtest.h>

namespace window {
namespace {

// The window's thread may use fonts while they are read ahead: it waits for
// the reading, then finds them all.
TEST(FontsReadAheadTest, FontsServeTheWindowWhileTheyAreRead) {
  FontsReadAhead fonts;
  fonts.ApplicationMade();
  ReadFontConfiguration();
  const QFont font("MS Sans Serif", 8);
  EXPECT_GT(QFontMetrics(font).horizontalAdvance("Close"), 0);
  EXPECT_FALSE(QFontDatabase::families().isEmpty());
}

// A start that ends before its application object is made leaves the
// fonts unread, and its helper ends.
TEST(FontsReadAheadTest, EndsWithoutAnApplicationObject) { const FontsReadAhead fonts; }

} // namespace
} // namespace window
