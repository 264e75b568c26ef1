/*
 * Tests the view that the control shows inside a host widget, reached through the IControlView
 * interface that its dispatch object gives. The fixture drives the control through ControlDriver
 * property and method calls. Each test shows a 400 x 300 slot and waits until it is on screen
 * before ShowView. The tests cover sizing, scaled painting, holding back paints with Redraw, and
 * the widget's lifetime under CloseView or when the slot is deleted.
 */
#include "ControlDriver.h"
#include "PaintCounter.h"
#include "PictureComparison.h"

#include "platform/ole/ControlView.h"

#include <QImage>
#include <QPointer>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

namespace canvas {
namespace {

using namespace canvas::driver;

class DrawingViewTest : public testing::Test {
protected:
  void SetUp() override {
    // Every test needs the view interface, so setup stops the test if QueryInterface fails.
    ASSERT_EQ(control_.Dispatch()->QueryInterface(ole::IID_IControlView, view_.ReceiveVoid()), ole::S_OK);
    slot_.resize(400, 300);
    slot_.show();
    // Grabbing and paint counts need the slot to be on screen.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&slot_));
  }

  ControlDriver control_;
  ole::ComPtr<ole::IControlView> view_;
  QWidget slot_;
};

TEST_F(DrawingViewTest, FillsItsSlotAndFollowsItsSize) {
  QWidget* widget = view_->ShowView(&slot_);
  ASSERT_NE(widget, nullptr);
  EXPECT_EQ(widget->parentWidget(), &slot_);
  EXPECT_EQ(widget->geometry(), slot_.rect());
  EXPECT_EQ(view_->ShowView(&slot_), widget) << "a second call keeps the one view";
  slot_.resize(600, 500);
  // The view follows the slot's new size, and the control then reports that size.
  EXPECT_TRUE(QTest::qWaitFor([&] { return widget->size() == QSize(600, 500); }));
  EXPECT_EQ(control_.Long("ClientWidth"), 600);
  EXPECT_EQ(control_.Long("ClientHeight", {I4(1)}), 500);
}

TEST_F(DrawingViewTest, ShowsTheDrawingScaledToFit) {
  control_.Add(2, 0, 0, 500, 500);
  // The value 0x0000FF is drawn as red.
  control_.Set("FillColor", 0x0000FF);
  control_.Set("LineStyle", 5);
  QWidget* widget = view_->ShowView(&slot_);
  // The page fits 300 pixels high: the rectangle covers 150 x 150 pixels.
  const QImage picture = widget->grab().toImage();
  EXPECT_EQ(ColourAt(picture, {75, 75}), QColor(Qt::red));
  EXPECT_EQ(ColourAt(picture, {200, 75}), QColor(Qt::white));
  control_.InvokeId(179, ole::DISPATCH_METHOD, {R8(2)});
  // At twice the scale, the 150-pixel square grows to 300 pixels and takes in (200, 75).
  EXPECT_EQ(ColourAt(widget->grab().toImage(), {200, 75}), QColor(Qt::red)) << "zoomed twice";
}

TEST_F(DrawingViewTest, RedrawZeroHoldsPaintingBackUntilItIsOne) {
  control_.Add(2, 0, 0, 100, 100);
  QWidget* widget = view_->ShowView(&slot_);
  PaintCounter paints(widget);
  // Waits for the first paint so later counts only measure the changes.
  ASSERT_TRUE(QTest::qWaitFor([&] { return paints.count > 0; }));
  control_.Set("Redraw", 0);
  const int before = paints.count;
  control_.Set("FillColor", 0x00FF00);
  control_.Call("Refresh");
  ASSERT_TRUE(QTest::qWaitFor([&] { return paints.count > before; })) << "Refresh paints even while held";
  const int held = paints.count;
  control_.Set("FillColor", 0x0000FF);
  // Two turns of the event loop give any pending repaint a chance to run while painting is held.
  QCoreApplication::processEvents();
  QCoreApplication::processEvents();
  EXPECT_EQ(paints.count, held);
  control_.Set("Redraw", 1);
  // Setting Redraw back to 1 paints the change that was held.
  EXPECT_TRUE(QTest::qWaitFor([&] { return paints.count > held; }));
}

TEST_F(DrawingViewTest, CloseViewDeletesTheWidgetAndTheControlLivesOn) {
  // The QPointer turns null when the widget is deleted.
  QPointer<QWidget> widget = view_->ShowView(&slot_);
  view_->CloseView();
  EXPECT_TRUE(widget.isNull());
  // The control still works after its view closes; the first object added is number 1.
  EXPECT_EQ(control_.Add(2, 0, 0, 5, 5), 1);
  widget = view_->ShowView(&slot_);
  EXPECT_FALSE(widget.isNull()) << "it can be shown again";
}

TEST_F(DrawingViewTest, ASlotThatGoesTakesTheViewWithIt) {
  auto slot = std::make_unique<QWidget>();
  QPointer<QWidget> widget = view_->ShowView(slot.get());
  // Deleting the parent slot deletes the view widget with it. The control must then still take
  // calls, including CloseView with no view left.
  slot.reset();
  EXPECT_TRUE(widget.isNull());
  control_.Add(2, 0, 0, 5, 5);
  view_->CloseView();
}

} // namespace
} // namespace canvas
