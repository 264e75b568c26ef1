/*
 * Implements the session through which tests run the main window. It clears the event queue and
 * loads the installed components, then runs the controller with the test's steps queued onto the
 * event loop, and requests the close once the steps return. Its readers turn the drawing control's
 * properties into plain values, and its mouse helpers send events straight to the control's view
 * widget. The helpers that touch the view work only inside Run's steps, while a control sits in
 * the slot.
 */
#include "MainWindowTestSupport.h"

#include "automation/EventMessageQueue.h"
#include "platform/container/OleContainer.h"
#include "platform/ole/NumberText.h"
#include "platform/ole/SafeArray.h"
#include "platform/ole/Variant.h"
#include "platform/window/ProgramFolders.h"
#include "tests/support/Eventually.h"
#include "tests/support/WindowTestSupport.h"

#include <QCoreApplication>
#include <QEnterEvent>
#include <QMouseEvent>
#include <QTest>

namespace apptest {

namespace {

// Builds the event with the pressed buttons that the caller gives. sendEvent delivers it before
// returning.
void SendMouse(QWidget* view, QEvent::Type type, QPoint pixel, Qt::MouseButton button, Qt::MouseButtons buttons) {
  QMouseEvent event(type, QPointF(pixel), view->mapToGlobal(QPointF(pixel)), button, buttons, Qt::NoModifier);
  QCoreApplication::sendEvent(view, &event);
}

} // namespace

MainWindowSession::MainWindowSession() {
  // Otherwise messages left queued by an earlier session would be handled in this one.
  EventMessageQueue.clear();
  window::LoadInstalledComponents();
}

MainWindowSession::~MainWindowSession() { EventMessageQueue.clear(); }

std::uint8_t MainWindowSession::Run(const std::function<void(MainWindowSession&)>& steps) {
  // A zero timer runs the steps only after controller_.Run has started the event loop. The window
  // is already showing by then.
  QTimer::singleShot(0, [&] {
    struct CloseWhenDone {
      window::Window& window;
      // A destructor of a local, so the close is requested even when an ASSERT returns early from
      // the lambda, and the loop does not wait for a close that never comes.
      ~CloseWhenDone() { window.RequestClose(); }
    } closer{window_};
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window_.Widget()));
    steps(*this);
  });
  // Lives for as long as the controller's loop runs.
  window::testing::LoopWatchdog watchdog;
  return controller_.Run();
}

QWidget* MainWindowSession::View() const {
  // Null when the slot holds no control, as when the control's class is not registered.
  QWidget* slot = window_.ControlWidget(OLE);
  if (slot == nullptr) {
    return nullptr;
  }
  // The view is the slot's direct child widget.
  return slot->findChild<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
}

QPoint MainWindowSession::PixelOf(std::int32_t x, std::int32_t y) const {
  return {DrawingControl.LogicToClientX(x), DrawingControl.LogicToClientY(y)};
}

ObjectReading MainWindowSession::ReadObject(std::int32_t n) {
  // Every read that follows applies to the object made current here.
  DrawingControl.ObjNumber(n, kWrite);
  DrawingControl.Current(0, kWrite);
  ObjectReading object;
  object.type = DrawingControl.ObjType();
  object.left = DrawingControl.ObjLeft(0, kRead);
  object.top = DrawingControl.ObjTop(0, kRead);
  object.right = DrawingControl.ObjRight(0, kRead);
  object.bottom = DrawingControl.ObjBottom(0, kRead);
  object.fillColor = DrawingControl.FillColor(0, kRead);
  object.lineColor = DrawingControl.LineColor(0, kRead);
  object.lineWidth = DrawingControl.LineWidth(0, kRead);
  object.tag = DrawingControl.ObjTags("", "x", kRead);
  return object;
}

bool MainWindowSession::ObjectExists(std::int32_t n) {
  // Counts the boxes before the probe. Cutting the list back afterwards drops the refusal box that
  // the probe may cause, so Boxes() shows only what the window itself showed.
  const std::size_t boxesBefore = boxes_.shown.size();
  DrawingControl.ObjNumber(n, kWrite);
  // The read gives back n only when the write made object n current.
  const bool exists = DrawingControl.ObjNumber(0, kRead) == n;
  // Naming an object that is not there is refused with a box.
  boxes_.shown.resize(boxesBefore);
  return exists;
}

std::vector<std::int32_t> MainWindowSession::PointsOfCurrentObject() {
  // Takes the control's object reference from the container and resolves it to its dispatch
  // interface. With no control, the result is an empty list.
  const std::string reference = container::GetMember(&window_, OLE, ole::NumberText::Long(container::PROP_Object));
  ole::IDispatch* control = container::ObjectFromReference(reference);
  if (control == nullptr) {
    return {};
  }
  // Reads property 108 by its dispatch id, with no arguments. Only an array of 32-bit ints is
  // accepted; a failed call or any other type gives an empty list.
  constexpr ole::DISPID kPoints = 108;
  ole::DISPPARAMS none{};
  ole::VariantHolder result;
  if (ole::Failed(control->Invoke(kPoints, ole::IID_NULL, ole::LOCALE_US_ENGLISH, ole::DISPATCH_PROPERTYGET, &none,
                                  result.get(), nullptr, nullptr)) ||
      result->vt != (ole::VT_ARRAY | ole::VT_I4)) {
    return {};
  }
  std::int32_t low = 0;
  // high starts below low, so the loop runs zero times if the bounds cannot be read.
  std::int32_t high = -1;
  // Bounds of the first dimension. Values are copied in index order, so the pairs come out as x1,
  // y1, x2, y2.
  ole::SafeArrayGetLBound(result->parray, 1, &low);
  ole::SafeArrayGetUBound(result->parray, 1, &high);
  std::vector<std::int32_t> values;
  for (std::int32_t i = low; i <= high; ++i) {
    std::int32_t value = 0;
    ole::SafeArrayGetElement(result->parray, &i, &value);
    values.push_back(value);
  }
  return values;
}

void MainWindowSession::MoveTo(QPoint pixel, Qt::MouseButtons buttons) {
  SendMouse(View(), QEvent::MouseMove, pixel, Qt::NoButton, buttons);
}

void MainWindowSession::Press(QPoint pixel, Qt::MouseButton button) { QTest::mousePress(View(), button, {}, pixel); }

void MainWindowSession::Release(QPoint pixel, Qt::MouseButton button) {
  QTest::mouseRelease(View(), button, {}, pixel);
}

// Passes through the midpoint with the button held, so the view sees a drag and not a jump. From
// (100,100) to (300,200) the drag passes (200,150).
void MainWindowSession::Drag(QPoint from, QPoint to) {
  MoveTo(from);
  Press(from);
  const QPoint middle = (from + to) / 2;
  MoveTo(middle, Qt::LeftButton);
  MoveTo(to, Qt::LeftButton);
  Release(to);
}

void MainWindowSession::Click(QPoint pixel, Qt::MouseButton button) {
  MoveTo(pixel);
  Press(pixel, button);
  Release(pixel, button);
}

void MainWindowSession::Leave() {
  // Sent on its own, with no move.
  QEvent leave(QEvent::Leave);
  QCoreApplication::sendEvent(View(), &leave);
}

void MainWindowSession::Enter(QPoint pixel) {
  const QPointF local(pixel);
  QEnterEvent enter(local, local, View()->mapToGlobal(local));
  QCoreApplication::sendEvent(View(), &enter);
}

// Polls until the queue is empty. It fails the test after the wait instead of blocking forever.
void MainWindowSession::SettleEvents() { EXPECT_EVENTUALLY_TRUE(EventMessageQueue.empty()); }

} // namespace apptest
