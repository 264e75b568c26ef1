#pragma once

#include "ControlDriver.h"
#include "RecordingSink.h"

#include "platform/ole/ControlView.h"

#include <QImage>
#include <QTemporaryDir>
#include <QWidget>

#include <gtest/gtest.h>

#include <optional>

namespace canvas::driver {

// A control shown in a 500 x 500 slot, so that the default 1000 x 1000
// page shows at half scale, with a sink recording its events, and the
// person's mouse and keyboard on its view. The system settings live in a
// folder of the test's own, with full-window dragging on.
class ViewFixture : public testing::Test {
protected:
  void SetUp() override;
  void TearDown() override;

  DrawingControl& Control() { return control_.Control(); }
  const Drawing& Drawn() { return Control().Document().GetDrawing(); }
  QWidget& View() { return *view_; }
  // The parent that the view fills.
  QWidget& Slot() { return slot_; }

  // The pixel that shows a logical point.
  QPoint At(double x, double y);
  // How many of its screen's pixels a unit of the view takes each way (the
  // suite runs again at 1.5 and 2).
  double Ratio() { return View().devicePixelRatioF(); }
  // The window's pixels under the view as the paints so far have left them,
  // not a paint made for the asking. The offscreen screen grabs them at one
  // pixel a unit alone: nothing at another ratio.
  std::optional<QImage> OnScreen();
  // An image of the view's size in its screen's pixels, for a picture made
  // to compare with what the view shows.
  QImage ImageOfTheView();

  // Input as the person gives it: presses and releases through QTest, and
  // moves that carry the buttons held down.
  void Hover(QPoint at, Qt::KeyboardModifiers modifiers = {});
  void Press(QPoint at, Qt::MouseButton button = Qt::LeftButton, Qt::KeyboardModifiers modifiers = {});
  void Release(QPoint at, Qt::MouseButton button = Qt::LeftButton, Qt::KeyboardModifiers modifiers = {});
  void Click(QPoint at, Qt::MouseButton button = Qt::LeftButton, Qt::KeyboardModifiers modifiers = {});
  // The mouse leaving the view, and coming onto it at a pixel, as the
  // window system reports them: no move comes with either.
  void Leave();
  void Enter(QPoint at);
  // Moves to `to` in a few steps with the left button held.
  void DragTo(QPoint to, Qt::KeyboardModifiers modifiers = {});
  void Drag(QPoint from, QPoint to, Qt::KeyboardModifiers modifiers = {});
  // The events of a real double-click: press, release, press, double-click,
  // release.
  void DoubleClick(QPoint at);
  void Key(int key, Qt::KeyboardModifiers modifiers = {});
  // A turn of the wheel over a pixel: a notched wheel gives angles (120 a
  // notch), a smooth one pixels as well.
  void Wheel(QPoint at, QPoint angleDelta, Qt::KeyboardModifiers modifiers = {}, QPoint pixelDelta = {});

  static void SetFullWindowDrag(bool on);

  ControlDriver control_;
  ole::ComPtr<RecordingSink> sink_;

private:
  QTemporaryDir config_;
  QByteArray savedConfigHome_;
  bool hadConfigHome_ = false;
  ole::ComPtr<ole::IControlView> controlView_;
  QWidget slot_;
  QWidget* view_ = nullptr;
  QPoint pointer_;
  Qt::MouseButtons held_;
};

} // namespace canvas::driver
