/*
 * Checks that the move layers, given each step of a live move, paint the whole client area exactly
 * as a fresh paint by the control would, and that they return nothing, leaving the painting to the
 * control, whenever they cannot. LiveMove drives a move: each step rewrites the moved objects'
 * geometry through the document and reports the offset and the revisions of that edit to its
 * MoveLayers. The fixture paints both pictures onto images prefilled with one marker colour at a
 * chosen device pixel ratio and compares them with PicturesMatch. Parameterised suites vary what
 * moves, the scale, the ratio and the path, and which change interrupts a move between two steps.
 */
#include "ControlDriver.h"
#include "CrowdedDrawing.h"
#include "PictureComparison.h"

#include "canvas/automation/DrawingControl.h"
#include "canvas/view/MoveLayers.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <tuple>

namespace canvas {
namespace {

using namespace canvas::driver;

// Both the layered and the fresh picture start from this colour, so a pixel that one of them
// paints and the other leaves untouched shows as a difference.
const QColor kMarker(1, 2, 3);
// The crowd size of the tests that expect the layers to paint; AreNotWorthPaintingForAFewObjects
// shows that a crowd below MoveLayers::kWorthFrom makes them decline.
constexpr int kCrowd = 256;

// The moves of the tests, in logical units: whole device pixels at every
// scale and pixel ratio the tests use.
const std::vector<Point> kPath = {{0, 0}, {8, 4}, {60, -40}, {-152, 200}, {400, -300}, {-96, 124}};

// The objects of a move as the person moves them live: each step puts
// them at an offset from where they started and tells the layers.
class LiveMove {
public:
  // layers_ is built from numbers_, not from the moved-from parameter; it is declared after
  // numbers_, so numbers_ is already filled when layers_ is constructed.
  LiveMove(DrawingControl& control, std::vector<int> numbers)
      : control_(control), numbers_(std::move(numbers)), layers_(control.Document(), control.Placement(), numbers_) {
    // The starting geometries are kept in the order of numbers_, and To relies on EditObjects
    // passing each object's place in that order as i.
    for (const int number : numbers_) {
      starts_.push_back(GeometryOf(control.Document().GetDrawing().Object(number)));
    }
  }

  // Offsets count from the start, not from the last step: each object is first put back to its
  // starting geometry and then translated, so To({8, 4}) after To({60, -40}) leaves the objects 8,
  // 4 from where they began.
  void To(Point offset) {
    const std::uint64_t before = control_.Document().GetDrawing().Revision();
    control_.Document().EditObjects(numbers_, [&](DrawingObject& object, std::size_t i) {
      SetGeometry(object, starts_[i]);
      Translate(object, offset.x, offset.y);
    });
    // The revisions just before and just after this edit are handed over, so the layers are told
    // which revision this step alone produced.
    layers_.Moved(offset, before, control_.Document().GetDrawing().Revision());
  }

  MoveLayers& Layers() { return layers_; }

private:
  DrawingControl& control_;
  std::vector<int> numbers_;
  std::vector<Geometry> starts_;
  MoveLayers layers_;
};

// A control without a view, its client area 500 x 500 pixels, so that the
// default page shows at half scale.
class MoveLayersTest : public testing::Test {
public:
  DrawingControl& Control() { return control_.Control(); }

  void Select(const std::vector<int>& numbers) {
    Control().Document().EditObjects(numbers, [](DrawingObject& object, std::size_t) { object.selected = true; });
  }

  // An image at ratio device pixels a logical pixel, painted in logical coordinates: a 500 x 500
  // client area at 1.5 gives 750 x 750 device pixels.
  QImage Blank(double ratio) {
    const QSize client = Control().Placement().ClientSize();
    QImage image((QSizeF(client) * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(kMarker);
    return image;
  }
  // The reference picture: the control painting its whole client area itself, at the same ratio
  // and onto the same marker colour.
  QImage Fresh(double ratio = 1) {
    QImage image = Blank(ratio);
    QPainter painter(&image);
    Control().Placement().PaintClient(painter, QRect(QPoint(0, 0), Control().Placement().ClientSize()));
    return image;
  }
  // What the layers show of the whole client area; a null image when they
  // leave it to the control.
  QImage FromLayers(MoveLayers& layers, double ratio = 1) {
    QImage image = Blank(ratio);
    QPainter painter(&image);
    // Paint answering false means the layers declined; the image with whatever was painted into it
    // is then dropped for a null one.
    return layers.Paint(painter, QRect(QPoint(0, 0), Control().Placement().ClientSize())) ? image : QImage();
  }

  ControlDriver control_;

protected:
  // At this size the default page shows at half scale, so two logical units make one device pixel
  // at ratio 1.
  void SetUp() override { Control().Placement().SetClientSize({500, 500}); }
};

// One picture case: arrange runs after the crowd is added and before the moving objects are
// selected; ratio and path default to 1 and kPath.
struct PictureCase {
  const char* what;
  std::function<void(MoveLayersTest&)> arrange;
  std::vector<int> moving;
  double ratio = 1;
  std::vector<Point> path = kPath;
};

// Names each case in gtest's output by its description instead of its bytes.
void PrintTo(const PictureCase& c, std::ostream* out) { *out << c.what; }

class MoveLayersPictureTest : public MoveLayersTest, public testing::WithParamInterface<PictureCase> {};

// Every step, the zero offset at the start of kPath included, must give a picture from the layers,
// and that picture must match a fresh paint at the same ratio.
TEST_P(MoveLayersPictureTest, EveryStepShowsWhatAFreshPaintShows) {
  const PictureCase& c = GetParam();
  AddCrowd(Control(), kCrowd);
  c.arrange(*this);
  Select(c.moving);
  LiveMove move(Control(), c.moving);
  for (const Point offset : c.path) {
    move.To(offset);
    const QImage layered = FromLayers(move.Layers(), c.ratio);
    ASSERT_FALSE(layered.isNull()) << "moved by " << offset.x << ", " << offset.y;
    EXPECT_TRUE(PicturesMatch(layered, Fresh(c.ratio))) << "moved by " << offset.x << ", " << offset.y;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Moves, MoveLayersPictureTest,
    testing::Values(
        PictureCase{
            "objects among those that stay, below, between and above them", [](MoveLayersTest&) {}, {60, 133, 251}},
        PictureCase{"at twice the pixels", [](MoveLayersTest&) {}, {60, 133, 251}, 2},
        PictureCase{"at one and a half times the pixels", [](MoveLayersTest&) {}, {60, 133, 251}, 1.5},
        PictureCase{"hovered object that moves",
                    [](MoveLayersTest& test) { test.Control().Document().SetHoveredObject(133); },
                    {60, 133, 251}},
        PictureCase{"hovered and selected objects that stay",
                    [](MoveLayersTest& test) {
                      // Objects that stay hovered and selected must still look hovered and
                      // selected in the layered picture while others move.
                      test.Control().Document().SetHoveredObject(134);
                      test.Select({2, 132, 140});
                    },
                    {60, 133, 251}},
        PictureCase{"page smaller than the view, with a gradient, a border line and the control's frame",
                    [](MoveLayersTest& test) {
                      // The call that the interruption cases name the zoom, here at 0.5, together
                      // with a transparent back style, a gradient, a border colour and a border
                      // style, so that the area around the page shows in the pictures.
                      test.control_.InvokeId(179, ole::DISPATCH_METHOD, {R8(0.5)});
                      test.control_.Set("BackStyle", 0);
                      test.control_.Set("GradientStyle", 3);
                      test.control_.Set("PicBorderColor", 0x3060C0);
                      test.control_.Set("BorderStyle", 1);
                    },
                    {5, 100, 256}},
        PictureCase{"nothing that moves, as while outlines move over the drawing",
                    [](MoveLayersTest& test) {
                      // An empty moving list: the layers must still reproduce the whole drawing,
                      // hover and selection included, at every step.
                      test.Control().Document().SetHoveredObject(134);
                      test.Select({2, 132, 140});
                    },
                    {}},
        PictureCase{"objects that come into view from outside it",
                    [](MoveLayersTest& test) { test.control_.InvokeId(179, ole::DISPATCH_METHOD, {R8(2)}); },
                    {120, 200, 255},
                    1,
                    {{0, 0}, {-100, -100}, {-400, -460}, {-600, -600}, {-200, 40}}}));

// Something that changes what the view shows while a move goes on.
struct Interruption {
  const char* what;
  std::function<void(MoveLayersTest&)> change;
};

void PrintTo(const Interruption& i, std::ostream* out) { *out << i.what; }

// With objects that move, and with none, as while outlines move.
class MoveLayersInterruptionTest : public MoveLayersTest,
                                   public testing::WithParamInterface<std::tuple<Interruption, bool>> {};

// The first step must be painted by the layers; the change then comes between steps, and the next
// step's layered picture must already show it.
TEST_P(MoveLayersInterruptionTest, AnyOtherChangeIsShownAtTheNextStep) {
  const auto& [interruption, objectsMove] = GetParam();
  AddCrowd(Control(), kCrowd);
  Select({11, 49});
  // With objectsMove false, objects 11 and 49 stay selected but nothing is moved, as while only
  // outlines move.
  LiveMove move(Control(), objectsMove ? std::vector<int>{11, 49} : std::vector<int>{});
  move.To({20, 10});
  ASSERT_FALSE(FromLayers(move.Layers()).isNull());
  interruption.change(*this);
  move.To({40, 20});
  const QImage layered = FromLayers(move.Layers());
  ASSERT_FALSE(layered.isNull());
  EXPECT_TRUE(PicturesMatch(layered, Fresh()));
}

INSTANTIATE_TEST_SUITE_P(
    Changes, MoveLayersInterruptionTest,
    testing::Combine(
        testing::Values(
            Interruption{"an automation write to an object that stays",
                         [](MoveLayersTest& test) {
                           test.control_.Set("ObjNumber", 34);
                           test.control_.Set("FillColor", 0x00FF00);
                         }},
            Interruption{"an automation write to a moved object",
                         [](MoveLayersTest& test) {
                           test.control_.Set("ObjNumber", 49);
                           test.control_.Set("FillColor", 0x0000FF);
                         }},
            Interruption{"the selection of an object that stays", [](MoveLayersTest& test) { test.Select({34}); }},
            Interruption{"the hovered object",
                         [](MoveLayersTest& test) { test.Control().Document().SetHoveredObject(34); }},
            Interruption{"the page's colour",
                         [](MoveLayersTest& test) { test.control_.Set("PicBackColor", 0xC0F0F0); }},
            Interruption{"the zoom",
                         [](MoveLayersTest& test) { test.control_.InvokeId(179, ole::DISPATCH_METHOD, {R8(1.5)}); }},
            Interruption{"the scroll offsets",
                         [](MoveLayersTest& test) { test.control_.InvokeId(7, ole::DISPATCH_METHOD, {R8(100)}); }},
            Interruption{"the view's size",
                         [](MoveLayersTest& test) {
                           // Blank and Fresh read the client size anew, so after this change both
                           // pictures take the 400 x 500 size.
                           test.Control().Placement().SetClientSize({400, 500});
                         }}),
        testing::Bool()));

// Layers with no moving objects and no step taken still show an automation change on the very next
// paint.
TEST_F(MoveLayersTest, WhileNothingMovesAChangeIsShownAtOnce) {
  AddCrowd(Control(), kCrowd);
  MoveLayers layers(Control().Document(), Control().Placement(), {});
  ASSERT_FALSE(FromLayers(layers).isNull());
  control_.Set("ObjNumber", 34);
  control_.Set("FillColor", 0x00FF00);
  EXPECT_TRUE(PicturesMatch(FromLayers(layers), Fresh()));
}

// A change that no step follows makes the layers decline; the next step, even one only two logical
// units on, brings their picture back, matching a fresh paint.
TEST_F(MoveLayersTest, AChangeAfterTheLastStepLeavesThePaintingToTheControl) {
  AddCrowd(Control(), kCrowd);
  Select({11, 49});
  LiveMove move(Control(), {11, 49});
  move.To({20, 10});
  ASSERT_FALSE(FromLayers(move.Layers()).isNull());
  control_.Set("ObjNumber", 34);
  control_.Set("FillColor", 0x00FF00);
  EXPECT_TRUE(FromLayers(move.Layers()).isNull()) << "the moved objects may not lie where the move put them";
  move.To({20, 12});
  EXPECT_TRUE(PicturesMatch(FromLayers(move.Layers()), Fresh()));
}

// At the half scale of this client area 4 and 6 logical units are 2 and 3 device pixels, but 5 is
// 2.5, which the layers cannot shift by, so they decline for that step only.
TEST_F(MoveLayersTest, LeaveThePaintingToTheControlWhereTheyCannotShowTheStep) {
  AddCrowd(Control(), kCrowd);
  Select({11, 49});
  LiveMove move(Control(), {11, 49});
  move.To({4, 2});
  ASSERT_FALSE(FromLayers(move.Layers()).isNull());
  move.To({5, 2});
  EXPECT_TRUE(FromLayers(move.Layers()).isNull()) << "half a pixel";
  move.To({6, 2});
  EXPECT_TRUE(PicturesMatch(FromLayers(move.Layers()), Fresh())) << "a whole pixel again";

  // Fill style 4, which the message calls a hatching, stays aligned to the device rather than to
  // the object, so a new move of the same objects declines from its first step.
  Control().Document().EditObject(49, [](DrawingObject& object) { object.fill.style = 4; });
  LiveMove hatched(Control(), {11, 49});
  hatched.To({20, 10});
  EXPECT_TRUE(FromLayers(hatched.Layers()).isNull()) << "a hatching keeps to the device, not to the object";
}

// One object short of MoveLayers::kWorthFrom, the layers decline even a whole-pixel step.
TEST_F(MoveLayersTest, AreNotWorthPaintingForAFewObjects) {
  AddCrowd(Control(), static_cast<int>(MoveLayers::kWorthFrom) - 1);
  Select({11, 49});
  LiveMove move(Control(), {11, 49});
  move.To({20, 10});
  EXPECT_TRUE(FromLayers(move.Layers()).isNull());
}

} // namespace
} // namespace canvas
