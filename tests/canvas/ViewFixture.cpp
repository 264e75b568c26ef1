/*
 * Prepares and removes the environment for tests that drive the control's view. SetUp points
 * XDG_CONFIG_HOME at the directory in config_ and turns full-window drag on. It then hooks a
 * RecordingSink to the control's event source and shows the view in a 500 by 500 slot window. The
 * input helpers keep pointer_ and held_, so mouse moves and wheel events carry the buttons held by
 * earlier Press calls, and DragTo starts from the last pointer position. At converts drawing
 * coordinates to view pixels through the control's placement transform. TearDown closes the view,
 * unhooks the sink and restores the variable.
 */
#include "ViewFixture.h"

#include "platform/system/SystemParameters.h"

#include <QEnterEvent>
#include <QMouseEvent>
#include <QScreen>
#include <QTest>
#include <QWheelEvent>

namespace canvas::driver {

void ViewFixture::SetUp() {
  // Whether the variable was set is kept apart from its value, so TearDown can tell an unset
  // variable from an empty one.
  hadConfigHome_ = qEnvironmentVariableIsSet("XDG_CONFIG_HOME");
  savedConfigHome_ = qgetenv("XDG_CONFIG_HOME");
  ASSERT_TRUE(config_.isValid());
  qputenv("XDG_CONFIG_HOME", config_.path().toUtf8());
  SetFullWindowDrag(true);

  sink_ = ole::ComPtr<RecordingSink>::Adopt(new RecordingSink);
  ole::ComPtr<ole::IEventSource> source;
  ASSERT_EQ(control_.Dispatch()->QueryInterface(ole::IID_IEventSource, source.ReceiveVoid()), ole::S_OK);
  source->Advise(sink_.get());
  control_.Set("EventMask", 35);
  control_.Set("HotSpots", 1);

  ASSERT_EQ(control_.Dispatch()->QueryInterface(ole::IID_IControlView, controlView_.ReceiveVoid()), ole::S_OK);
  slot_.resize(500, 500);
  view_ = controlView_->ShowView(&slot_);
  slot_.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&slot_));
  // The view must fill the slot, since the tests' pixel positions assume its size.
  ASSERT_EQ(view_->size(), QSize(500, 500));
}

std::optional<QImage> ViewFixture::OnScreen() {
  // The screen is grabbed only at ratio 1; otherwise callers get nullopt and have no screen image
  // to compare.
  if (Ratio() != 1) {
    return std::nullopt;
  }
  // grabWindow takes coordinates relative to the window, so the view's origin is mapped into the
  // window first.
  const QPoint at = View().mapTo(View().window(), QPoint(0, 0));
  return View()
      .screen()
      ->grabWindow(View().window()->winId(), at.x(), at.y(), View().width(), View().height())
      .toImage();
}

QImage ViewFixture::ImageOfTheView() {
  // The image is sized in device pixels, the view's size times the ratio, and carries the ratio so
  // painting can use logical coordinates.
  QImage image((QSizeF(View().size()) * Ratio()).toSize(), QImage::Format_ARGB32_Premultiplied);
  image.setDevicePixelRatio(Ratio());
  return image;
}

void ViewFixture::TearDown() {
  // The view is closed and the sink unhooked before the environment variable is restored.
  controlView_->CloseView();
  ole::ComPtr<ole::IEventSource> source;
  control_.Dispatch()->QueryInterface(ole::IID_IEventSource, source.ReceiveVoid());
  source->Advise(nullptr);
  if (hadConfigHome_) {
    qputenv("XDG_CONFIG_HOME", savedConfigHome_);
  } else {
    qunsetenv("XDG_CONFIG_HOME");
  }
}

QPoint ViewFixture::At(double x, double y) { return Control().Placement().Transform().ToDevice(Point{x, y}).toPoint(); }

void ViewFixture::Hover(QPoint at, Qt::KeyboardModifiers modifiers) {
  pointer_ = at;
  // The move carries held_, so during a drag the view sees the pressed button.
  QMouseEvent move(QEvent::MouseMove, at, view_->mapToGlobal(at), Qt::NoButton, held_, modifiers);
  QApplication::sendEvent(view_, &move);
}

void ViewFixture::Press(QPoint at, Qt::MouseButton button, Qt::KeyboardModifiers modifiers) {
  pointer_ = at;
  // The button is recorded before the press is sent, so moves that follow report it as held.
  held_ |= button;
  QTest::mousePress(view_, button, modifiers, at);
}

void ViewFixture::Release(QPoint at, Qt::MouseButton button, Qt::KeyboardModifiers modifiers) {
  pointer_ = at;
  held_ &= ~Qt::MouseButtons(button);
  QTest::mouseRelease(view_, button, modifiers, at);
}

void ViewFixture::Click(QPoint at, Qt::MouseButton button, Qt::KeyboardModifiers modifiers) {
  Press(at, button, modifiers);
  Release(at, button, modifiers);
}

void ViewFixture::Leave() {
  QEvent leave(QEvent::Leave);
  QApplication::sendEvent(view_, &leave);
}

void ViewFixture::Enter(QPoint at) {
  pointer_ = at;
  const QPointF local(at);
  QEnterEvent enter(local, local, view_->mapToGlobal(local));
  QApplication::sendEvent(view_, &enter);
}

void ViewFixture::DragTo(QPoint to, Qt::KeyboardModifiers modifiers) {
  const QPoint from = pointer_;
  // Four equal steps; from 0,0 to 100,40 the moves go to 25,10, 50,20, 75,30 and 100,40, and the
  // last step always lands exactly on the target.
  constexpr int kSteps = 4;
  for (int step = 1; step <= kSteps; ++step) {
    Hover(from + (to - from) * step / kSteps, modifiers);
  }
}

void ViewFixture::Drag(QPoint from, QPoint to, Qt::KeyboardModifiers modifiers) {
  Press(from, Qt::LeftButton, modifiers);
  DragTo(to, modifiers);
  Release(to, Qt::LeftButton, modifiers);
}

void ViewFixture::DoubleClick(QPoint at) {
  // A click, then a second press, the double-click event and the release.
  Click(at);
  Press(at);
  QTest::mouseDClick(view_, Qt::LeftButton, {}, at);
  Release(at);
}

void ViewFixture::Key(int key, Qt::KeyboardModifiers modifiers) {
  QTest::keyClick(view_, static_cast<Qt::Key>(key), modifiers);
}

void ViewFixture::Wheel(QPoint at, QPoint angleDelta, Qt::KeyboardModifiers modifiers, QPoint pixelDelta) {
  QWheelEvent wheel(at, view_->mapToGlobal(at), pixelDelta, angleDelta, held_, modifiers, Qt::NoScrollPhase, false);
  QApplication::sendEvent(view_, &wheel);
}

void ViewFixture::SetFullWindowDrag(bool on) {
  // An assertion failure here ends only this helper, not the calling test.
  ASSERT_TRUE(sys::SystemParametersInfo(sys::SPI_SETDRAGFULLWINDOWS, on ? 1 : 0, nullptr, sys::SPIF_UPDATEINIFILE));
}

} // namespace canvas::driver
