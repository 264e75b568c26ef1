/*
 * Runs the real main window with its real drawing control and drives it with mouse and keyboard
 * input at pixels worked out from drawing coordinates. The tests cover hovering over samples,
 * clicking one to arm its tool, drawing with that tool, and the select-and-resize check box.
 * Results are read back through DrawingControl reads, the session's object readings and the event
 * message queue. Most checks either wait with EXPECT_EVENTUALLY_EQ or settle events first, because
 * control events queue up until the loop turns.
 */
#include "MainWindowTestSupport.h"

#include "app/SamplePalette.h"
#include "automation/EventMessageQueue.h"
#include "platform/text/AsciiText.h"
#include "platform/window/Random.h"
#include "tests/support/Eventually.h"

#include <QCheckBox>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace apptest {
namespace {

// Object numbers of three samples; the palette's sample i is object i + 2, so the ninth, the
// polygon, is 10.
constexpr std::int32_t kRectangleSample = 3;
constexpr std::int32_t kEllipseSample = 5;
constexpr std::int32_t kPolygonSample = 10;
// Coordinates read back from the mouse are whole pixels: allow the width
// of a pixel or two in logical units.
constexpr std::int32_t kPixelSlack = 6;

// A point of the drawing where the object shows (its shape, not only its
// box), as the control hit-tests it.
QPoint PixelOnObject(MainWindowSession& s, std::int32_t number) {
  // The bound reads below, with argument 0, apply to the object chosen by this write.
  DrawingControl.ObjNumber(number, kWrite);
  const std::int32_t left = DrawingControl.ObjLeft(0, kRead);
  const std::int32_t top = DrawingControl.ObjTop(0, kRead);
  const std::int32_t right = DrawingControl.ObjRight(0, kRead);
  const std::int32_t bottom = DrawingControl.ObjBottom(0, kRead);
  // Scans the lower-right quarter of the bounds from the centre, every 10 units down and every 2
  // across. At each pixel, converted back to logical units, it asks the control's own hit test. A
  // shape with an empty centre, or pixel rounding, still yields a point that hits.
  for (std::int32_t y = top + (bottom - top) / 2; y < bottom; y += 10) {
    for (std::int32_t x = left + (right - left) / 2; x < right; x += 2) {
      const QPoint pixel = s.PixelOf(x, y);
      if (DrawingControl.ObjectsHitTest(DrawingControl.ClientToLogicX(pixel.x()),
                                        DrawingControl.ClientToLogicY(pixel.y()), 0) == number) {
        return pixel;
      }
    }
  }
  // A default point is returned after the failure so the test goes on to its other checks.
  ADD_FAILURE() << "object " << number << " shows nowhere";
  return {};
}

// An empty spot of the drawing, between the samples and the caption.
QPoint EmptyPixel(MainWindowSession& s) { return s.PixelOf(50, 600); }

std::string Caption() { return DrawingControl.Text("", kRead); }

// With a slack of 6, an expected 150 accepts 144 to 156.
bool Near(std::int32_t a, std::int32_t b) { return std::abs(a - b) <= kPixelSlack; }

TEST(DrawingModes, HoveringASampleNamesItInTheCaption) {
  MainWindowSession session;
  session.Run([](MainWindowSession& s) {
    for (int i = 0; i < kSampleCount; ++i) {
      const std::string name = kSampleNames[i];
      SCOPED_TRACE(name);
      const QPoint onSample = PixelOnObject(s, i + 2);
      // Starting from the empty spot makes each move onto the sample a fresh entry.
      s.MoveTo(EmptyPixel(s));
      s.MoveTo(onSample);
      EXPECT_EVENTUALLY_EQ(Caption(), "Click to paint " + name);
      s.SettleEvents();
      // Once settled, the hovered sample is the control's current object.
      EXPECT_EQ(DrawingControl.ObjNumber(0, kRead), i + 2);
      EXPECT_EQ(DrawingControl.ObjVisible(0, kRead), 1) << "highlighted while the mouse is over it";

      // Leaving removes the highlight but keeps the caption naming the last sample.
      s.MoveTo(EmptyPixel(s));
      s.SettleEvents();
      EXPECT_EQ(DrawingControl.ObjVisible(0, kRead), 0) << "no highlight once the mouse has left";
      EXPECT_EQ(Caption(), "Click to paint " + name);
    }
  });
}

TEST(DrawingModes, HotSpotsInQuickSuccessionAreHandledInFiringOrder) {
  MainWindowSession session;
  session.Run([](MainWindowSession& s) {
    // Positions are found before any move, so the hit-test look-ups do not come between the moves.
    const QPoint rectangle = PixelOnObject(s, 3);
    const QPoint rounded = PixelOnObject(s, 4);
    const QPoint ellipse = PixelOnObject(s, 5);
    s.MoveTo(EmptyPixel(s));
    s.SettleEvents();
    // Straight across three samples: enter, leave and enter again before
    // the loop turns.
    s.MoveTo(rectangle);
    s.MoveTo(rounded);
    s.MoveTo(ellipse);
    EXPECT_EQ(EventMessageQueue.size(), 5u);
    std::vector<std::string> tags;
    for (const auto& record : EventMessageQueue) {
      // Tags are stored blank-padded. MQ_LPARAM3 of 0 marks an entry, and any other value a
      // leaving.
      tags.push_back(std::string(text::TrimTrailingBlanks(record.MQ_TAG)) + (record.MQ_LPARAM3 == 0 ? " in" : " out"));
    }
    EXPECT_EQ(tags, (std::vector<std::string>{"a rectangle in", "a rectangle out", "a rounded rectangle in",
                                              "a rounded rectangle out", "an ellipse in"}));
    // Handling the five in order leaves the ellipse current, highlighted and named.
    s.SettleEvents();
    EXPECT_EQ(Caption(), "Click to paint an ellipse");
    EXPECT_EQ(DrawingControl.ObjNumber(0, kRead), 5);
    EXPECT_EQ(DrawingControl.ObjVisible(0, kRead), 1);
  });
}

TEST(DrawingModes, MouseMovesQueueNothing) {
  MainWindowSession session;
  session.Run([](MainWindowSession& s) {
    // Even with mouse-move events switched on in the control.
    DrawingControl.EventMask(35 | 16, kWrite);
    s.MoveTo(EmptyPixel(s));
    s.MoveTo(EmptyPixel(s) + QPoint(5, 5));
    EXPECT_TRUE(EventMessageQueue.empty());
  });
}

TEST(DrawingModes, ClickingTheRectangleSampleArmsItsToolAndTheMouseDrawsARectangle) {
  constexpr std::uint32_t kSeed = 20261211;
  // The expected values come from this seed, and the seed is set again inside the run so the
  // program's draws repeat them. This holds only if the click makes exactly these two draws, in
  // this order.
  window::SeedRandom(kSeed);
  const std::int64_t r1 = window::RandomInRange(1, 1000);
  const std::int64_t r2 = window::RandomInRange(1, 1000);
  // A draw of 1 gives 16777 and a draw of 1000 gives 16777215, the bounds checked below.
  const auto lineColor = static_cast<std::int32_t>(r1 * 16777215 / 1000);
  const auto lineWidth = static_cast<std::int32_t>(r2 * 8 / 1000);

  MainWindowSession session;
  session.Run([&](MainWindowSession& s) {
    window::SeedRandom(kSeed);
    s.Click(PixelOnObject(s, kRectangleSample));
    EXPECT_EVENTUALLY_EQ(DrawingControl.EditMode(0, kRead), 2);
    s.SettleEvents();
    EXPECT_EQ(DrawingControl.Current(0, kRead), 4);
    EXPECT_EQ(DrawingControl.FillColor(0, kRead), 255);
    EXPECT_EQ(DrawingControl.LineColor(0, kRead), lineColor);
    EXPECT_GE(lineColor, 16777);
    EXPECT_LE(lineColor, 16777215);
    EXPECT_EQ(DrawingControl.LineWidth(0, kRead), lineWidth);
    EXPECT_EQ(DrawingControl.ObjMove(0, kRead), 14);
    EXPECT_EQ(Caption(), "Use the mouse to draw the object or click right mouse button to change to Select mode");

    // Objects up to 10 exist before this, so the first drawn object is 11. Its bounds may be off
    // from the drag ends by a pixel or two.
    s.Drag(s.PixelOf(150, 500), s.PixelOf(300, 700));
    ASSERT_TRUE(s.ObjectExists(11));
    const ObjectReading drawn = s.ReadObject(11);
    EXPECT_EQ(drawn.type, 2);
    EXPECT_TRUE(Near(drawn.left, 150) && Near(drawn.top, 500) && Near(drawn.right, 300) && Near(drawn.bottom, 700))
        << drawn.left << "," << drawn.top << "," << drawn.right << "," << drawn.bottom;
    EXPECT_EQ(drawn.fillColor, 255);
    EXPECT_EQ(drawn.lineColor, lineColor);
    EXPECT_EQ(drawn.lineWidth, lineWidth);
    EXPECT_EQ(DrawingControl.EditMode(0, kRead), 2) << "the tool stays armed for the next one";

    // A left click changes nothing; releasing the right button returns to
    // select mode.
    s.Click(EmptyPixel(s));
    s.SettleEvents();
    EXPECT_EQ(DrawingControl.EditMode(0, kRead), 2);
    EXPECT_FALSE(s.ObjectExists(12)) << "a click without a drag draws nothing";
    s.Click(EmptyPixel(s), Qt::RightButton);
    EXPECT_EVENTUALLY_EQ(DrawingControl.EditMode(0, kRead), 0);
  });
}

// A right click on a sample, the mouse out of the window and straight back
// onto the sample, and a click there at once: the window system reports
// the coming back with no move before the press.
TEST(DrawingModes, ASampleClickedAtOnceOnComingBackShowsTheDrawingPrompt) {
  MainWindowSession session;
  session.Run([](MainWindowSession& s) {
    const QPoint onSample = PixelOnObject(s, kRectangleSample);
    s.MoveTo(onSample);
    s.Press(onSample, Qt::RightButton);
    s.Release(onSample, Qt::RightButton);
    // The right release left edit mode 0 and the caption still names the sample when the mouse
    // leaves.
    s.Leave();
    s.SettleEvents();
    EXPECT_EQ(Caption(), "Click to paint a rectangle");
    EXPECT_EQ(DrawingControl.EditMode(0, kRead), 0);

    // There is no MoveTo here, so the press follows the entry directly and must still arm the
    // tool.
    s.Enter(onSample);
    s.Press(onSample);
    s.Release(onSample);
    EXPECT_EVENTUALLY_EQ(DrawingControl.EditMode(0, kRead), 2);
    s.SettleEvents();
    EXPECT_EQ(Caption(), "Use the mouse to draw the object or click right mouse button to change to Select mode");
    s.Drag(s.PixelOf(150, 500), s.PixelOf(300, 700));
    ASSERT_TRUE(s.ObjectExists(11));
    EXPECT_EQ(s.ReadObject(11).type, 2) << "the tool is armed";
  });
}

TEST(DrawingModes, ClickingThePolygonSampleLetsTheMouseDrawAPolygonByClicks) {
  MainWindowSession session;
  session.Run([](MainWindowSession& s) {
    s.Click(PixelOnObject(s, kPolygonSample));
    // 0xFE0000 is 16646144, the fill colour the set-up gave the polygon sample.
    EXPECT_EVENTUALLY_EQ(DrawingControl.EditMode(0, kRead), 9);
    s.SettleEvents();
    EXPECT_EQ(DrawingControl.FillColor(0, kRead), 0xFE0000);

    const std::vector<std::pair<std::int32_t, std::int32_t>> corners = {{100, 500}, {400, 500}, {250, 750}};
    for (const auto& [x, y] : corners) {
      // Each click adds a corner, and the Return key below ends the polygon.
      s.Click(s.PixelOf(x, y));
    }
    QTest::keyClick(s.View(), Qt::Key_Return);
    ASSERT_TRUE(s.ObjectExists(11));
    const ObjectReading drawn = s.ReadObject(11);
    EXPECT_EQ(drawn.type, 9);
    EXPECT_EQ(drawn.fillColor, 0xFE0000);
    const std::vector<std::int32_t> points = s.PointsOfCurrentObject();
    // Three corners give six values, with no closing point repeated, unlike the sample's own point
    // list.
    ASSERT_EQ(points.size(), 6u);
    for (std::size_t i = 0; i < corners.size(); ++i) {
      EXPECT_TRUE(Near(points[2 * i], corners[i].first) && Near(points[2 * i + 1], corners[i].second))
          << "corner " << i << ": " << points[2 * i] << "," << points[2 * i + 1];
    }
  });
}

TEST(DrawingModes, TheTickedCheckBoxStaysTickedWhileASampleArmsItsTool) {
  MainWindowSession session;
  session.Run([](MainWindowSession& s) {
    auto* box = qobject_cast<QCheckBox*>(s.Window().ControlWidget(SELECTRESIZEMODEON));
    QTest::mouseClick(box, Qt::LeftButton);
    // Ticking sets edit mode 11 before any sample is clicked.
    EXPECT_EVENTUALLY_EQ(DrawingControl.EditMode(0, kRead), 11);

    s.Click(PixelOnObject(s, kEllipseSample));
    EXPECT_EVENTUALLY_EQ(DrawingControl.EditMode(0, kRead), 4);
    s.SettleEvents();
    EXPECT_EQ(DrawingControl.FillColor(0, kRead), 0x00FFFF);
    // Arming the ellipse tool sets edit mode 4 but leaves the box ticked and its value variable at
    // 1.
    EXPECT_TRUE(box->isChecked());
    EXPECT_EQ(s.Locals().checkBoxValue, 1);

    QTest::mouseClick(box, Qt::LeftButton);
    // Unticking while the ellipse tool is armed still returns to edit mode 0.
    EXPECT_EVENTUALLY_EQ(DrawingControl.EditMode(0, kRead), 0);
  });
}

} // namespace
} // namespace apptest
