/*
 * Checks how the view places, scrolls and zooms the page. It covers the page centred on a grey
 * desk, scroll bars that appear when the zoomed page outgrows the client area, scrolling by bars,
 * keys, wheel and offset calls, zoom about the mouse or the centre, the corner between the bars
 * and the focus frame. The fixture class adds helpers that find the view's scroll bars among its
 * children and zoom through a dispatch call. Further helpers convert pixels to logical points as
 * an automation client does and ask the style where a bar's part lies, so clicks land on it.
 * Checks compare bar values, the control's offset and zoom properties, the placement's transform
 * and grabbed pixels.
 */
#include "PictureComparison.h"
#include "ViewFixture.h"

#include "canvas/model/AttributeRules.h"

#include "tests/support/Eventually.h"

#include <QImage>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTest>

#include <cmath>

namespace canvas {
namespace {

using namespace canvas::driver;

// The colour the tests expect on the desk beside the page.
const QColor kDesk(0xA0, 0xA0, 0xA0);

class ViewNavigationTest : public ViewFixture {
protected:
  // Returns the first child bar with that orientation. When there is none the test is marked
  // failed, and the first bar of any orientation is returned instead.
  QScrollBar& Bar(Qt::Orientation orientation) {
    for (QScrollBar* bar : View().findChildren<QScrollBar*>()) {
      if (bar->orientation() == orientation) {
        return *bar;
      }
    }
    ADD_FAILURE() << "the view has no such scroll bar";
    return *View().findChild<QScrollBar*>();
  }
  bool Shows(Qt::Orientation orientation) { return Bar(orientation).isVisible(); }
  // Calls member 179 as a method with the factor as its one argument; in these tests 1 fits the
  // page to the view.
  void Zoom(double factor) { control_.InvokeId(179, ole::DISPATCH_METHOD, {R8(factor)}); }
  double Real(const char* name) { return control_.Get(name).Real(); }
  // The logical point that a pixel of the view shows, as the automation
  // client converts it.
  Point LogicalAt(QPoint pixel) {
    // The client converts in whole logical units, so the checks on these points allow a unit or
    // two.
    return {static_cast<double>(control_.Long("ClientToLogicX", {I4(pixel.x())})),
            static_cast<double>(control_.Long("ClientToLogicY", {I4(pixel.y())}))};
  }
  // The centre of the client area, which shown bars make smaller, not the centre of the whole
  // view.
  QPointF ClientCentre() { return QRectF(0, 0, control_.Long("ClientWidth"), control_.Long("ClientHeight")).center(); }
  // Maps the page's logical rectangle to view pixels with the placement's current transform; once
  // scrolled or zoomed it can start left of or above the view.
  QRect PageOnView() { return Control().Placement().Transform().DeviceRect(Drawn().Picture().Page()).toRect(); }
  // Where a part of a scroll bar lies on it, as its style lays it out.
  QRect PartOf(QScrollBar& bar, QStyle::SubControl part) {
    // Fills a slider option from the bar's own range, value and steps, so the style lays out this
    // option as it lays out the bar itself.
    QStyleOptionSlider option;
    option.initFrom(&bar);
    option.orientation = bar.orientation();
    option.minimum = bar.minimum();
    option.maximum = bar.maximum();
    option.sliderPosition = option.sliderValue = bar.value();
    option.singleStep = bar.singleStep();
    option.pageStep = bar.pageStep();
    // QScrollBar's own option sets the horizontal state as well as the orientation, so this one
    // does too.
    if (bar.orientation() == Qt::Horizontal) {
      option.state |= QStyle::State_Horizontal;
    }
    return bar.style()->subControlRect(QStyle::CC_ScrollBar, &option, part, &bar);
  }
};

// A 200-unit square at the origin puts an object under the page's top-left corner. At each size
// the page must fill the shorter side, centred on the longer, with no bars. At 800 x 500 the page
// is 500 pixels wide, from 150 to 649, so the desk is sampled at 75, 250 and the border at x 150.
// At 500 x 700 the page runs down from 100, and the desk is sampled at 250, 50.
TEST_F(ViewNavigationTest, ThePageStandsCentredOnTheDeskAtEverySizeAndPixelsFollowIt) {
  control_.Add(2, 0, 0, 200, 200);
  for (const QSize size : {QSize(800, 500), QSize(500, 700)}) {
    SCOPED_TRACE(testing::Message() << size.width() << " x " << size.height());
    Slot().resize(size);
    // The view fills the slot through layout, so wait until it has taken the new size.
    ASSERT_EVENTUALLY_EQ(View().size(), size);
    const QRect page = PageOnView();
    EXPECT_EQ(page.height(), std::min(size.width(), size.height())) << "the page fits";
    EXPECT_NEAR(page.left(), size.width() - 1 - page.right(), 1) << "centred across";
    EXPECT_NEAR(page.top(), size.height() - 1 - page.bottom(), 1) << "centred down";
    EXPECT_FALSE(Shows(Qt::Horizontal) || Shows(Qt::Vertical));

    const QImage image = View().grab().toImage();
    const QPoint deskPixel =
        page.left() > 0 ? QPoint(page.left() / 2, size.height() / 2) : QPoint(size.width() / 2, page.top() / 2);
    EXPECT_EQ(ColourAt(image, deskPixel), kDesk);
    EXPECT_EQ(ColourAt(image, page.center()), QColor(Qt::white));
    const QPoint border =
        page.left() > 0 ? QPoint(page.left(), page.center().y()) : QPoint(page.center().x(), page.top());
    // The border may fall on the page's edge pixel or on a neighbour, so the darkest of the three
    // pixels across the edge is used.
    int darkest = 255;
    for (const int d : {-1, 0, 1}) {
      darkest = std::min(darkest, ColourAt(image, border + (page.left() > 0 ? QPoint(d, 0) : QPoint(0, d))).red());
    }
    EXPECT_LT(darkest, kDesk.red()) << "the page keeps its border";

    const Point corner = LogicalAt(page.topLeft());
    EXPECT_NEAR(corner.x, 0, 2);
    EXPECT_NEAR(corner.y, 0, 2);
    sink_->events.clear();
    Click(page.topLeft() + QPoint(50, 50));
    ASSERT_FALSE(sink_->events.empty());
    EXPECT_EQ(sink_->events.front().name, "MouseDown");
    // A click 50 pixels in from the corner reports 50 times 1000 logical units over the page's
    // height in pixels, which is 100 when the page is 500 pixels.
    EXPECT_NEAR(sink_->events.front().parameters[2], 50 * 1000.0 / page.height(), 2) << "x from the page's edge";
    // A point 10 units in from the page's logical corner lies on the square, which the hit test
    // reports as object 1.
    EXPECT_EQ(control_.Long("ObjectsHitTest", {I4(corner.x + 10), I4(corner.y + 10), I4(0)}), 1);
  }
}

TEST_F(ViewNavigationTest, ScrollBarsShowWhileTheZoomedPageOverflowsAsScrollBarsAsks) {
  struct Case {
    std::int32_t scrollBars;
    double zoom;
    bool across;
    bool down;
  };
  // At zoom 2 the page is twice the 500-pixel view and overflows both ways; at 1 and 0.5 it fits.
  // ScrollBars limits which bars may show even when the page overflows.
  const Case cases[] = {{3, 1, false, false}, {3, 2, true, true},  {3, 0.5, false, false},
                        {0, 2, false, false}, {1, 2, true, false}, {2, 2, false, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "ScrollBars " << c.scrollBars << ", zoom " << c.zoom);
    control_.Set("ScrollBars", c.scrollBars);
    Zoom(c.zoom);
    EXPECT_EQ(Shows(Qt::Horizontal), c.across);
    EXPECT_EQ(Shows(Qt::Vertical), c.down);
    // A shown vertical bar takes its width from the 500-pixel view's client width.
    const int client = 500 - (c.down ? Bar(Qt::Vertical).width() : 0);
    EXPECT_EQ(control_.Long("ClientWidth"), client) << "the bars narrow the client area";
  }
  // At zoom 2 the page is twice the 500-pixel fit, so 1000 pixels tall, which a 1000-pixel-tall
  // slot holds. The vertical bar must go once layout has resized the view.
  Slot().resize(500, 1000);
  EXPECT_EVENTUALLY_TRUE(!Shows(Qt::Vertical)) << "a taller view shows the whole page's height";
}

TEST_F(ViewNavigationTest, TheBarsTheKeysAndTheOffsetsScrollTheView) {
  Zoom(2);
  QScrollBar& down = Bar(Qt::Vertical);
  QScrollBar& across = Bar(Qt::Horizontal);
  ASSERT_TRUE(down.isVisible());
  // The fitted page shows 1000 units in 500 pixels, and zoom 2 doubles that, so the scale here is
  // about one pixel a unit.
  const double scale = Control().Placement().Transform().ScaleY();
  const QPoint middle(200, 200);

  // A click in the trough below the handle scrolls a page down.
  const QRect below = PartOf(down, QStyle::SC_ScrollBarAddPage);
  QTest::mouseClick(&down, Qt::LeftButton, {}, below.center());
  // A trough click moves one page step, and PicYOfs follows in logical units as the bar's value
  // divided by the scale.
  EXPECT_EQ(down.value(), down.pageStep());
  EXPECT_NEAR(Real("PicYOfs"), down.pageStep() / scale, 1);
  // The pixel at y 200 then shows the scrolled distance plus its own 200 pixels, over the scale.
  EXPECT_NEAR(LogicalAt(middle).y, (down.pageStep() + middle.y()) / scale, 2);

  // Dragging the handle across scrolls by as much as the page is wider
  // than the bar's trough, for each pixel dragged.
  const QPoint handle = PartOf(across, QStyle::SC_ScrollBarSlider).center();
  QTest::mousePress(&across, Qt::LeftButton, {}, handle);
  // Built by hand so the move carries the held left button, as the fixture's own moves do, and the
  // handle drags.
  QMouseEvent drag(QEvent::MouseMove, handle + QPoint(40, 0), across.mapToGlobal(handle + QPoint(40, 0)), Qt::NoButton,
                   Qt::LeftButton, {});
  QApplication::sendEvent(&across, &drag);
  QTest::mouseRelease(&across, Qt::LeftButton, {}, handle + QPoint(40, 0));
  EXPECT_GT(across.value(), 40);
  EXPECT_NEAR(Real("PicXOfs"), across.value() / scale, 1);

  // End scrolls to the bottom, where the offset is the page's 1000 units less the client height in
  // units; Up then goes back one single step, and Home returns to the top.
  Key(Qt::Key_End);
  EXPECT_EQ(down.value(), down.maximum());
  EXPECT_NEAR(Real("PicYOfs"), 1000 - control_.Long("ClientHeight") / scale, 1) << "the page's bottom in view";
  Key(Qt::Key_Up);
  EXPECT_EQ(down.value(), down.maximum() - down.singleStep());
  Key(Qt::Key_Home);
  EXPECT_EQ(down.value(), 0);

  // Writing the offsets scrolls, as far as the page reaches.
  control_.InvokeId(7, ole::DISPATCH_METHOD, {R8(300)});
  control_.InvokeId(8, ole::DISPATCH_METHOD, {R8(150)});
  // Offsets of 300 and 150 units become bar values through the scale, rounded to the nearest
  // pixel.
  EXPECT_EQ(across.value(), std::lround(300 * scale));
  EXPECT_EQ(down.value(), std::lround(150 * scale));
  EXPECT_NEAR(LogicalAt({0, 0}).x, 300, 1);
  EXPECT_NEAR(LogicalAt({0, 0}).y, 150, 1);
  // An offset of 5000, far past the page, stops at the bar's maximum, where the client's right
  // edge shows about logical 1000.
  control_.InvokeId(7, ole::DISPATCH_METHOD, {R8(5000)});
  EXPECT_EQ(across.value(), across.maximum());
  EXPECT_NEAR(LogicalAt({control_.Long("ClientWidth"), 0}).x, 1000, 2) << "no further than the page's right edge";
}

TEST_F(ViewNavigationTest, TheWheelScrollsNotchedOrSmoothAndShiftTurnsItAcross) {
  Zoom(2);
  QScrollBar& down = Bar(Qt::Vertical);
  QScrollBar& across = Bar(Qt::Horizontal);
  const QPoint over(200, 200);
  // One notch of 120 scrolls three single steps; a wheel that also reports pixels scrolls by those
  // pixels, here 30, and not by its angle. With Shift the scroll goes across, whether the system
  // reported the turn as vertical or horizontal, and the vertical value stays where it was.
  Wheel(over, {0, -120});
  EXPECT_EQ(down.value(), 3 * down.singleStep()) << "a notch towards the person scrolls down";
  Wheel(over, {0, 120});
  EXPECT_EQ(down.value(), 0);
  Wheel(over, {0, -24}, {}, {0, -30});
  EXPECT_EQ(down.value(), 30) << "a smooth wheel by its pixels";
  Wheel(over, {0, -120}, Qt::ShiftModifier);
  EXPECT_EQ(across.value(), 3 * across.singleStep());
  Wheel(over, {-120, 0}, Qt::ShiftModifier);
  EXPECT_EQ(across.value(), 6 * across.singleStep()) << "also where the system turned the wheel across";
  EXPECT_EQ(down.value(), 30);
  EXPECT_NEAR(Real("PicXOfs"), across.value() / Control().Placement().Transform().ScaleX(), 1);
}

TEST_F(ViewNavigationTest, CtrlWheelZoomsAboutThePointUnderTheMouse) {
  struct Turn {
    QPoint angle;
    QPoint pixels;
  };
  const QPoint over(320, 140);
  // One notch, two notches, a smooth turn that reports pixels as well, and one notch back out;
  // after each, the logical point under the mouse must stay within half a unit.
  const Turn turns[] = {{{0, 120}, {}}, {{0, 240}, {}}, {{0, 48}, {0, 60}}, {{0, -120}, {}}};
  for (const Turn& turn : turns) {
    SCOPED_TRACE(testing::Message() << "turned " << turn.angle.y() << ", pixels " << turn.pixels.y());
    const Point before = Control().Placement().Transform().ToLogical(over);
    const double zoom = Real("ZoomFactor");
    Wheel(over, turn.angle, Qt::ControlModifier, turn.pixels);
    EXPECT_NE(Real("ZoomFactor"), zoom);
    EXPECT_EQ(Real("ZoomFactor") > zoom, turn.angle.y() > 0) << "away from the person zooms in";
    const Point after = Control().Placement().Transform().ToLogical(over);
    EXPECT_NEAR(after.x, before.x, 0.5);
    EXPECT_NEAR(after.y, before.y, 0.5);
  }
  EXPECT_TRUE(Shows(Qt::Horizontal) && Shows(Qt::Vertical));

  // Eighty notches out and then eighty in run the zoom to each end of the range that kMinZoom and
  // kMaxZoom give, and it stops there.
  for (int notch = 0; notch < 80; ++notch) {
    Wheel(over, {0, -120}, Qt::ControlModifier);
  }
  EXPECT_DOUBLE_EQ(Real("ZoomFactor"), kMinZoom) << "no further out than the control's zoom range";
  for (int notch = 0; notch < 80; ++notch) {
    Wheel(over, {0, 120}, Qt::ControlModifier);
  }
  EXPECT_DOUBLE_EQ(Real("ZoomFactor"), kMaxZoom);
}

TEST_F(ViewNavigationTest, CtrlWheelKeepsThePointUnderTheMouseWhereThePageStandsOnTheDesk) {
  // A quarter into the rectangle sample of the opening drawing, well off
  // the page's centre on both axes.
  const Point target{207.5, 175};
  // Ctrl+0 first fits the page, so each size starts from the same placement. Six notches in and
  // six out must each keep the target under the pointer, and at the end the page stands where it
  // stood, with no bars.
  for (const QSize size : {QSize(640, 480), QSize(480, 640)}) {
    SCOPED_TRACE(testing::Message() << size.width() << " x " << size.height());
    Slot().resize(size);
    ASSERT_EVENTUALLY_EQ(View().size(), size);
    Key(Qt::Key_0, Qt::ControlModifier);
    const QPoint over = At(target.x, target.y);
    // Takes the logical point under the pointer, zooms one notch and maps that same point back to
    // pixels; it must land within a pixel of the pointer.
    const auto notch = [&](int angle) {
      const Point before = Control().Placement().Transform().ToLogical(over);
      Wheel(over, {0, angle}, Qt::ControlModifier);
      const QPointF after = Control().Placement().Transform().ToDevice(before);
      EXPECT_NEAR(after.x(), over.x(), 1);
      EXPECT_NEAR(after.y(), over.y(), 1);
    };
    for (int in = 1; in <= 6; ++in) {
      SCOPED_TRACE(testing::Message() << "notch in " << in);
      notch(120);
    }
    EXPECT_TRUE(Shows(Qt::Horizontal) && Shows(Qt::Vertical)) << "the page outgrew the view on the way";
    for (int out = 1; out <= 6; ++out) {
      SCOPED_TRACE(testing::Message() << "notch out " << out);
      notch(-120);
    }
    EXPECT_FALSE(Shows(Qt::Horizontal) || Shows(Qt::Vertical));
    const QPoint back = At(target.x, target.y);
    EXPECT_NEAR(back.x(), over.x(), 1) << "back where the page stood";
    EXPECT_NEAR(back.y(), over.y(), 1);
  }
}

TEST_F(ViewNavigationTest, TheBarsScrollFromWhereAZoomAboutTheMouseLeftThePage) {
  // At 640 x 480 the fitted page leaves desk on both sides. Two notches about the target zoom in
  // but still leave desk to the left of the page.
  Slot().resize(640, 480);
  ASSERT_EVENTUALLY_EQ(View().size(), QSize(640, 480));
  const QPoint over = At(207.5, 175);
  Wheel(over, {0, 240}, Qt::ControlModifier);
  QScrollBar& across = Bar(Qt::Horizontal);
  ASSERT_TRUE(across.isVisible());
  const int pageLeft = PageOnView().left();
  ASSERT_GT(pageLeft, 0) << "the zoom left desk beside the page";
  // A plain wheel scrolls only down. With Shift it scrolls across from where the zoom left the
  // page, and the bar's ends reach the page's right and left edges.
  Wheel(over, {0, -120});
  EXPECT_NEAR(PageOnView().left(), pageLeft, 1) << "scrolling down leaves the page where it stands across";
  Wheel(over, {0, -120}, Qt::ShiftModifier);
  EXPECT_LT(PageOnView().left(), pageLeft) << "scrolling across moves on from there";
  across.setValue(across.maximum());
  EXPECT_NEAR(PageOnView().right(), control_.Long("ClientWidth"), 1) << "as far as the page's right edge";
  across.setValue(across.minimum());
  // Back at the bar's minimum the page's left edge is at pixel 0, so the desk that the zoom left
  // beside it can no longer be reached.
  EXPECT_EQ(PageOnView().left(), 0) << "back over the page, the desk is out of reach";
}

TEST_F(ViewNavigationTest, TheCornerBetweenTheBarsShowsTheWindowsBackground) {
  // The blue rectangle covers most of the page. With both bars half way it lies under the corner
  // the bars leave, so any painting of the drawing there would show blue.
  control_.Add(2, 100, 100, 900, 900);
  control_.Set("FillColor", 0x0000FF);
  Zoom(2);
  ASSERT_TRUE(Shows(Qt::Horizontal) && Shows(Qt::Vertical));
  QScrollBar& across = Bar(Qt::Horizontal);
  QScrollBar& down = Bar(Qt::Vertical);
  across.setValue(across.maximum() / 2);
  down.setValue(down.maximum() / 2);
  const QRect corner(down.x(), across.y(), down.width(), across.height());
  ASSERT_EQ(Drawn().TopmostAt(Control().Placement().Transform().ToLogical(corner.center()), 0, true), 1)
      << "the rectangle lies under the corner";
  const QImage image = View().grab().toImage();
  const QColor background = View().palette().color(QPalette::Window);
  // The corner is given in view units while the grab is in device pixels, so the corner is turned
  // into the image's pixels before each one is compared with the palette's window colour.
  const QRect cornerPixels = DevicePixelsWithin(image, corner);
  for (int y = cornerPixels.top(); y <= cornerPixels.bottom(); ++y) {
    for (int x = cornerPixels.left(); x <= cornerPixels.right(); ++x) {
      ASSERT_EQ(image.pixelColor(x, y), background) << "at " << x << ", " << y;
    }
  }
}

TEST_F(ViewNavigationTest, TheViewShowsTheStylesFocusFrameWhileItHasTheFocus) {
  View().clearFocus();
  ASSERT_EVENTUALLY_TRUE(!View().hasFocus());
  const QImage unfocused = View().grab().toImage();
  View().setFocus(Qt::TabFocusReason);
  ASSERT_EVENTUALLY_TRUE(View().hasFocus());
  const QImage focused = View().grab().toImage();
  // The frame: pixels that changed, near each edge of the view and nowhere
  // in its middle.
  const QRect middle = View().rect().adjusted(8, 8, -8, -8);
  int insideChanges = 0;
  int top = 0;
  int bottom = 0;
  int left = 0;
  int right = 0;
  for (int y = 0; y < focused.height(); ++y) {
    for (int x = 0; x < focused.width(); ++x) {
      if (focused.pixelColor(x, y) == unfocused.pixelColor(x, y)) {
        continue;
      }
      insideChanges += middle.contains(x, y) ? 1 : 0;
      top += y < middle.top() ? 1 : 0;
      bottom += y > middle.bottom() ? 1 : 0;
      left += x < middle.left() ? 1 : 0;
      right += x > middle.right() ? 1 : 0;
    }
  }
  EXPECT_EQ(insideChanges, 0);
  EXPECT_GT(top, 100);
  EXPECT_GT(bottom, 100);
  EXPECT_GT(left, 100);
  EXPECT_GT(right, 100);

  View().clearFocus();
  ASSERT_EVENTUALLY_TRUE(!View().hasFocus());
  // Losing the focus again must give back the unfocused picture exactly.
  EXPECT_EQ(View().grab().toImage(), unfocused) << "no frame without the focus";
}

TEST_F(ViewNavigationTest, CtrlPlusAndMinusZoomAboutTheCentreAndCtrlZeroFitsThePage) {
  // AutoScale goes off first. Two Ctrl+Plus and one Ctrl+Minus must leave the zoom above 1.2 with
  // the client centre's logical point unmoved. Ctrl+0 then sets the zoom back to 1, turns
  // AutoScale back on and fits the page at 0, 0.
  control_.Set("AutoScale", 0);
  const Point before = Control().Placement().Transform().ToLogical(ClientCentre());
  Key(Qt::Key_Plus, Qt::ControlModifier);
  Key(Qt::Key_Plus, Qt::ControlModifier);
  EXPECT_GT(Real("ZoomFactor"), 1.5);
  Key(Qt::Key_Minus, Qt::ControlModifier);
  EXPECT_GT(Real("ZoomFactor"), 1.2);
  const Point after = Control().Placement().Transform().ToLogical(ClientCentre());
  EXPECT_NEAR(after.x, before.x, 0.5);
  EXPECT_NEAR(after.y, before.y, 0.5);

  Key(Qt::Key_0, Qt::ControlModifier);
  EXPECT_EQ(Real("ZoomFactor"), 1);
  EXPECT_EQ(control_.Long("AutoScale"), 1);
  EXPECT_FALSE(Shows(Qt::Horizontal) || Shows(Qt::Vertical));
  EXPECT_EQ(PageOnView(), QRect(0, 0, 500, 500)) << "the whole page fits the view again";
}

} // namespace
} // namespace canvas
