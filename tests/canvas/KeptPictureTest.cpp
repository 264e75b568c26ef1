#include "CrowdedDrawing.h"
#include "PictureComparison.h"
#include "ViewFixture.h"

#include "canvas/painting/DrawingPainter.h"
#include "canvas/painting/TiledPicture.h"
#include "canvas/view/DrawingView.h"
#include "tests/support/Eventually.h"

#include <QCoreApplication>
#include <QImage>
#include <QPainter>
#include <QPicture>
#include <QRegion>
#include <QTest>
#include <QThreadPool>

#include <gtest/gtest.h>

#include <functional>
#include <numeric>
#include <optional>
#include <ostream>
#include <utility>

namespace canvas {
namespace {

using namespace canvas::driver;

// A crowded drawing in a view on the screen, whose pixel ratio the test's
// environment sets (the suite runs again at 1.5 and 2).
class KeptPictureTest : public ViewFixture {
public:
  using ViewFixture::At;
  using ViewFixture::Click;
  using ViewFixture::Control;
  using ViewFixture::Drawn;
  using ViewFixture::Hover;
  using ViewFixture::Key;
  using ViewFixture::View;
  using ViewFixture::Wheel;
  ControlDriver& Automation() { return control_; }

  void SetUp() override {
    ViewFixture::SetUp();
    // Scroll bars are widgets of their own over the picture, which a fresh
    // paint of the client area does not hold.
    Automation().Set("ScrollBars", 0);
    AddCrowd(Control(), 256);
  }

  DrawingView& Shown() { return static_cast<DrawingView&>(View()); }
  // What the view paints of all of itself, as an expose makes it paint.
  QImage Repainted() { return View().grab().toImage(); }
  // What the control paints afresh of the whole client area, with the
  // view's focus frame over it; without the objects, the page bare.
  QImage Fresh(bool objects = true) {
    QImage image = ImageOfTheView();
    image.fill(View().palette().window().color());
    QPainter painter(&image);
    PaintRequest request = Control().Placement().ClientPaintRequest(View().rect());
    if (!objects) {
      request.objects = request.decorations = [](int) { return false; };
    }
    DrawingPainter(Control().Document().GetDrawing()).Paint(painter, request);
    Shown().PaintFocusFrame(painter);
    return image;
  }
  // The view keeps a picture painted in tiles over the cores.
  testing::AssertionResult MatchesFresh(const QImage& shown) {
    return PicturesMatch(shown, Fresh(), kThreadedTextRounding);
  }
  // Lets the view start what it posted to itself after showing a zoom's
  // scaled picture, and nothing else: the painting of the sharp one.
  void StartSharpening() { QCoreApplication::sendPostedEvents(&View()); }
  // Lets the view paint its picture sharp after a zoom, and show it.
  void WaitUntilSharp() {
    EXPECT_EVENTUALLY_TRUE(!Shown().ShowsScaledPicture());
    QCoreApplication::processEvents();
  }
  void Select(const std::vector<int>& numbers) {
    Control().Document().EditObjects(numbers, [](DrawingObject& object, std::size_t) { object.selected = true; });
  }
};

TEST_F(KeptPictureTest, TheControlsFrameShowsOnEverySide) {
  Automation().Set("BorderStyle", 1);
  // The focus frame would lie over it.
  View().clearFocus();
  QCoreApplication::processEvents();
  for (const auto& [what, picture] : {std::pair{"shown", Repainted()}, std::pair{"fresh", Fresh()}}) {
    const QPoint middle(picture.width() / 2, picture.height() / 2);
    for (const QPoint side : {QPoint(0, middle.y()), QPoint(picture.width() - 1, middle.y()), QPoint(middle.x(), 0),
                              QPoint(middle.x(), picture.height() - 1)}) {
      EXPECT_EQ(picture.pixelColor(side), QColor(Qt::darkGray)) << what << " at " << side.x() << ", " << side.y();
    }
  }
}

// Something that changes what the view shows after it has kept a picture.
struct Change {
  const char* what;
  std::function<void(KeptPictureTest&)> make;
};

void PrintTo(const Change& change, std::ostream* out) { *out << change.what; }

class KeptPictureChangeTest : public KeptPictureTest, public testing::WithParamInterface<Change> {};

TEST_P(KeptPictureChangeTest, TheViewShowsAFreshPaintAfterTheChange) {
  Select({2, 132});
  ASSERT_TRUE(MatchesFresh(Repainted()));
  ASSERT_GT(Shown().KeptPictureBytes(), 0U) << "the view keeps no picture to reuse";
  GetParam().make(*this);
  QCoreApplication::processEvents();
  WaitUntilSharp();
  if (const std::optional<QImage> screen = OnScreen()) {
    EXPECT_TRUE(MatchesFresh(*screen)) << "the parts painted again on the screen";
  }
  EXPECT_TRUE(MatchesFresh(Repainted()));
}

const Change kChanges[] = {
    {"nothing", [](KeptPictureTest&) {}},
    {"an automation write to an object's fill",
     [](KeptPictureTest& test) {
       test.Automation().Set("ObjNumber", 34);
       test.Automation().Set("FillColor", 0x00FF00);
     }},
    {"an object added across others", [](KeptPictureTest& test) { test.Automation().Add(4, 90, 110, 730, 420); }},
    {"an object removed", [](KeptPictureTest& test) { test.Control().Document().RemoveObject(61); }},
    {"objects moved",
     [](KeptPictureTest& test) {
       test.Control().Document().EditObjects({5, 29, 140},
                                             [](DrawingObject& object, std::size_t) { Translate(object, 37, -21); });
     }},
    {"the mouse onto an object and on to another",
     [](KeptPictureTest& test) {
       test.Hover(test.At(130, 70));
       test.Hover(test.At(323, 318));
     }},
    {"the mouse off the objects",
     [](KeptPictureTest& test) {
       test.Hover(test.At(130, 70));
       test.Hover(QPoint(499, 499));
     }},
    {"the selection",
     [](KeptPictureTest& test) {
       test.Select({34, 200});
     }},
    {"a click that selects another object",
     [](KeptPictureTest& test) {
       test.Automation().Set("EditMode", 11);
       test.Click(test.At(323, 318));
     }},
    {"the zoom", [](KeptPictureTest& test) { test.Automation().InvokeId(179, ole::DISPATCH_METHOD, {R8(1.7)}); }},
    {"the zoom while Redraw holds painting back",
     [](KeptPictureTest& test) {
       test.Automation().Set("Redraw", 0);
       test.Automation().InvokeId(179, ole::DISPATCH_METHOD, {R8(0.6)});
       test.Automation().Set("Redraw", 1);
     }},
    {"the scroll offsets",
     [](KeptPictureTest& test) {
       test.Automation().Set("PicXOfs", 35);
       test.Automation().Set("PicYOfs", -52);
     }},
    {"the zoom and the scroll of the wheel",
     [](KeptPictureTest& test) {
       test.Wheel(test.At(300, 300), QPoint(0, 120), Qt::ControlModifier);
       test.Wheel(test.At(300, 300), QPoint(0, -120));
     }},
    {"the focus ring moved by the keyboard",
     [](KeptPictureTest& test) {
       test.View().setFocus();
       QTest::keyClick(&test.View(), Qt::Key_Tab);
       QTest::keyClick(&test.View(), Qt::Key_Tab);
     }},
    {"the view's size", [](KeptPictureTest& test) { test.View().window()->resize(430, 390); }},
    {"the page's colour, gradient and border, and the control's frame",
     [](KeptPictureTest& test) {
       test.Automation().Set("BackStyle", 0);
       test.Automation().Set("GradientStyle", 3);
       test.Automation().Set("PicBorderColor", 0x3060C0);
       test.Automation().Set("BorderStyle", 1);
     }},
    {"every object cleared", [](KeptPictureTest& test) { test.Automation().Call("Clear"); }},
};

INSTANTIATE_TEST_SUITE_P(Changes, KeptPictureChangeTest, testing::ValuesIn(kChanges));

// Scrolling as the person does over a page zoomed in so far that it
// overflows the view, with the view painted after each step: the kept
// picture moves with the page, and what the view shows is a fresh paint.
struct ScrollStep {
  const char* what;
  QPoint angle;
  Qt::KeyboardModifiers modifiers;
  QPoint pixels;
  // Something done before the step, with the view painted after it.
  std::function<void(KeptPictureTest&)> before;
};

void PrintTo(const ScrollStep& step, std::ostream* out) { *out << step.what; }

class KeptPictureScrollTest : public KeptPictureTest, public testing::WithParamInterface<ScrollStep> {};

TEST_P(KeptPictureScrollTest, TheViewShowsAFreshPaintAfterEachStep) {
  const QPoint middle(250, 250);
  Wheel(middle, QPoint(0, 480), Qt::ControlModifier);
  Select({2, 132, 200});
  WaitUntilSharp();
  ASSERT_TRUE(MatchesFresh(Repainted()));
  const ScrollStep& step = GetParam();
  if (step.before) {
    step.before(*this);
    QCoreApplication::processEvents();
    WaitUntilSharp();
  }
  // Each step twice, so that the second moves a picture that a move left.
  for (int time = 1; time <= 2; ++time) {
    Wheel(middle, step.angle, step.modifiers, step.pixels);
    QCoreApplication::processEvents();
    if (const std::optional<QImage> screen = OnScreen()) {
      EXPECT_TRUE(MatchesFresh(*screen)) << "on the screen, step " << time;
    }
    EXPECT_TRUE(MatchesFresh(Repainted())) << "step " << time;
  }
}

const ScrollStep kScrollSteps[] = {
    {"a notch down", QPoint(0, -120), {}, {}, nullptr},
    {"a notch up", QPoint(0, 120), {}, {}, nullptr},
    {"a notch right", QPoint(0, -120), Qt::ShiftModifier, {}, nullptr},
    {"a notch left", QPoint(-120, 0), {}, {}, nullptr},
    // On a screen of one and a half device pixels a pixel, one pixel is no
    // whole number of device pixels.
    {"a pixel of a smooth wheel", QPoint(0, -1), {}, QPoint(0, -1), nullptr},
    {"seven pixels of a smooth wheel across", QPoint(-7, 0), {}, QPoint(-7, 0), nullptr},
    {"a notch down with the mouse on an object that the edge cuts",
     QPoint(0, -120),
     {},
     {},
     [](KeptPictureTest& test) { test.Hover(QPoint(test.View().width() - 8, test.View().height() - 8)); }},
    {"a notch down over a hatched page",
     QPoint(0, -120),
     {},
     {},
     [](KeptPictureTest& test) {
       test.Automation().Set("Current", 5);
       test.Automation().Set("FillStyle", 6);
     }},
    {"a notch down over hatched objects",
     QPoint(0, -120),
     {},
     {},
     [](KeptPictureTest& test) {
       std::vector<int> all(static_cast<std::size_t>(test.Drawn().Count()));
       std::iota(all.begin(), all.end(), 1);
       test.Control().Document().EditObjects(all, [](DrawingObject& object, std::size_t) { object.fill.style = 4; });
     }},
    {"a notch down in a control without a frame",
     QPoint(0, -120),
     {},
     {},
     [](KeptPictureTest& test) { test.Automation().Set("BorderStyle", 0); }},
    {"a notch down zoomed out so far that lines are of the thinnest",
     QPoint(0, -120),
     {},
     {},
     [](KeptPictureTest& test) {
       test.Automation().Set("Current", 5);
       test.Automation().Set("LineStyle", 5);
       test.Wheel(QPoint(250, 250), QPoint(0, -240), Qt::ControlModifier);
     }},
    {"a notch down zoomed out so far that the page's border is of the thinnest",
     QPoint(0, -120),
     {},
     {},
     [](KeptPictureTest& test) { test.Wheel(QPoint(250, 250), QPoint(0, -240), Qt::ControlModifier); }},
};

INSTANTIATE_TEST_SUITE_P(Steps, KeptPictureScrollTest, testing::ValuesIn(kScrollSteps));

// A step of the zoom shows the kept picture scaled at once, while the
// sharp one is painted in the background into a second raster, which then
// takes the first one's place.
class KeptPictureZoomTest : public KeptPictureTest, public testing::WithParamInterface<Change> {};

TEST_P(KeptPictureZoomTest, TheScaledPictureGivesWayToAFreshPaint) {
  Select({2, 132});
  ASSERT_TRUE(MatchesFresh(Repainted()));
  const std::size_t raster = Shown().KeptPictureBytes();
  GetParam().make(*this);
  ASSERT_TRUE(Shown().ShowsScaledPicture());
  Repainted();
  StartSharpening();
  EXPECT_GT(Shown().KeptPictureBytes(), raster) << "no raster painted in the background";
  EXPECT_LE(Shown().KeptPictureBytes(), 2 * raster);
  WaitUntilSharp();
  if (const std::optional<QImage> screen = OnScreen()) {
    EXPECT_TRUE(MatchesFresh(*screen)) << "on the screen";
  }
  EXPECT_TRUE(MatchesFresh(Repainted()));
  EXPECT_EQ(Shown().KeptPictureBytes(), raster);
}

const Change kZoomSteps[] = {
    {"a notch of Ctrl+wheel in",
     [](KeptPictureTest& test) { test.Wheel(test.At(300, 300), QPoint(0, 120), Qt::ControlModifier); }},
    {"a notch of Ctrl+wheel out",
     [](KeptPictureTest& test) { test.Wheel(test.At(130, 70), QPoint(0, -120), Qt::ControlModifier); }},
    {"a smooth wheel's few pixels of zoom",
     [](KeptPictureTest& test) { test.Wheel(test.At(300, 300), QPoint(0, 7), Qt::ControlModifier, QPoint(0, 7)); }},
    {"Ctrl+plus", [](KeptPictureTest& test) { test.Key(Qt::Key_Plus, Qt::ControlModifier); }},
    {"the zoom written by the control's client",
     [](KeptPictureTest& test) { test.Automation().InvokeId(179, ole::DISPATCH_METHOD, {R8(1.7)}); }},
};

INSTANTIATE_TEST_SUITE_P(Steps, KeptPictureZoomTest, testing::ValuesIn(kZoomSteps));

// The picture with only the pixels of a region of client pixels kept.
QImage Within(QImage picture, const QRegion& region) {
  QPainter painter(&picture);
  painter.setClipRegion(QRegion(QRect(QPoint(), picture.deviceIndependentSize().toSize())) - region);
  painter.setCompositionMode(QPainter::CompositionMode_Source);
  painter.fillRect(picture.rect(), Qt::transparent);
  return picture;
}

// Zoomed out, the page around what the kept picture showed is bare in the
// first frame: no object was painted for it.
TEST_F(KeptPictureTest, TheFirstFrameOfAZoomPaintsNoObject) {
  const QPoint middle(250, 250);
  Wheel(middle, QPoint(0, 240), Qt::ControlModifier);
  WaitUntilSharp();
  const ViewTransform before = Control().Placement().Transform();
  Wheel(middle, QPoint(0, -120), Qt::ControlModifier);
  const QImage first = Repainted();
  const ViewTransform after = Control().Placement().Transform();
  const QRect shownBefore = after.DeviceRect(before.LogicalBox(QRectF(View().rect()))).toAlignedRect();
  // Apart from the scaled picture's blurred edge and the control's frame.
  const QRegion around = QRegion(View().rect().adjusted(2, 2, -2, -2)) - QRegion(shownBefore.adjusted(-2, -2, 2, 2));
  ASSERT_FALSE(around.isEmpty());
  const QImage bare = Within(Fresh(false), around);
  ASSERT_FALSE(PicturesMatch(Within(Fresh(), around), bare)) << "no object lies around what the picture showed";
  EXPECT_TRUE(PicturesMatch(Within(first, around), bare));
  WaitUntilSharp();
  EXPECT_TRUE(MatchesFresh(Repainted()));
}

// Something that comes while the sharp picture of a zoom is painted, or
// when it is painted and not yet shown: the picture painted for what the
// view showed before never shows.
struct Interruption {
  const char* what;
  std::function<void(KeptPictureTest&)> make;
};

void PrintTo(const Interruption& interruption, std::ostream* out) { *out << interruption.what; }

class KeptPictureZoomInterruptedTest : public KeptPictureTest, public testing::WithParamInterface<Interruption> {};

TEST_P(KeptPictureZoomInterruptedTest, TheViewNeverShowsTheOutdatedPictureAndEndsAsAFreshPaint) {
  const QPoint middle(250, 250);
  Wheel(middle, QPoint(0, 240), Qt::ControlModifier);
  WaitUntilSharp();
  for (const bool painted : {false, true}) {
    SCOPED_TRACE(painted ? "after the sharp picture was painted" : "while the sharp picture is painted");
    Wheel(middle, QPoint(0, 120), Qt::ControlModifier);
    const QImage outdated = Fresh();
    Repainted();
    StartSharpening();
    if (painted) {
      TiledPicture::SharpeningThreads().waitForDone();
    }
    GetParam().make(*this);
    // Unless the change shows nowhere in the view.
    const bool outdatedDiffers = !PicturesMatch(Fresh(), outdated);
    EXPECT_EVENTUALLY_TRUE([&] {
      EXPECT_FALSE(outdatedDiffers && PicturesMatch(Repainted(), outdated, kThreadedTextRounding))
          << "the outdated picture shows";
      return !Shown().ShowsScaledPicture();
    }());
    QCoreApplication::processEvents();
    EXPECT_TRUE(MatchesFresh(Repainted()));
  }
}

const Interruption kInterruptions[] = {
    {"another notch of the zoom",
     [](KeptPictureTest& test) { test.Wheel(test.At(130, 70), QPoint(0, -120), Qt::ControlModifier); }},
    {"a notch of the wheel's scroll", [](KeptPictureTest& test) { test.Wheel(QPoint(250, 250), QPoint(0, -120)); }},
    {"objects moved",
     [](KeptPictureTest& test) {
       test.Control().Document().EditObjects({5, 29, 140},
                                             [](DrawingObject& object, std::size_t) { Translate(object, 37, -21); });
     }},
    {"an object added", [](KeptPictureTest& test) { test.Automation().Add(4, 90, 110, 730, 420); }},
    {"an object removed", [](KeptPictureTest& test) { test.Control().Document().RemoveObject(61); }},
    {"the mouse onto an object", [](KeptPictureTest& test) { test.Hover(test.At(323, 318)); }},
    {"the page's gradient", [](KeptPictureTest& test) { test.Automation().Set("GradientStyle", 3); }},
    {"the view's size", [](KeptPictureTest& test) { test.View().window()->resize(430, 390); }},
};

INSTANTIATE_TEST_SUITE_P(Interruptions, KeptPictureZoomInterruptedTest, testing::ValuesIn(kInterruptions));

// Hiding the view frees its picture, and the one being painted sharp.
TEST_F(KeptPictureTest, AHiddenViewKeepsNoPicture) {
  Repainted();
  ASSERT_GT(Shown().KeptPictureBytes(), 0U);
  Wheel(QPoint(250, 250), QPoint(0, 120), Qt::ControlModifier);
  StartSharpening();
  ASSERT_TRUE(Shown().ShowsScaledPicture());
  View().window()->hide();
  EXPECT_EQ(Shown().KeptPictureBytes(), 0U);
}

// A painter whose device does not take the raster pixel for pixel, and a
// raster beyond the budget, leave the painting to the caller and keep
// nothing.
TEST_F(KeptPictureTest, WhatCannotBeKeptIsLeftToTheCaller) {
  const QRect client = View().rect();
  const PaintRequest request = Control().Placement().ClientPaintRequest(client);
  const DrawingPainter drawing(Control().Document().GetDrawing());
  QImage image(client.size(), QImage::Format_ARGB32_Premultiplied);
  QPainter onImage(&image);

  TiledPicture small(std::size_t{500} * 500 * 4 - 1);
  EXPECT_FALSE(small.Paint(onImage, client, drawing, request));
  EXPECT_EQ(small.Bytes(), 0U);

  TiledPicture picture;
  onImage.translate(0.5, 0);
  EXPECT_FALSE(picture.Paint(onImage, client, drawing, request)) << "half a pixel across";
  onImage.resetTransform();
  QPicture recording;
  QPainter onRecording(&recording);
  EXPECT_FALSE(picture.Paint(onRecording, client, drawing, request)) << "not a raster";
  EXPECT_EQ(picture.Bytes(), 0U);

  ASSERT_TRUE(picture.Paint(onImage, client, drawing, request));
  EXPECT_EQ(picture.Bytes(), std::size_t{500} * 500 * 4);
  picture.Drop();
  EXPECT_EQ(picture.Bytes(), 0U);
}

} // namespace
} // namespace canvas
