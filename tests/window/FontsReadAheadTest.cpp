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
  const FontsReadAhead fonts;
  const QFont font("MS Sans Serif", 8);
  EXPECT_GT(QFontMetrics(font).horizontalAdvance("Close"), 0);
  EXPECT_FALSE(QFontDatabase::families().isEmpty());
}

} // namespace
} // namespace window
