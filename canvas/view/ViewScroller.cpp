#include "canvas/view/ViewScroller.h"

#include "canvas/model/AttributeRules.h"
#include "canvas/view/DrawingView.h"
#include "canvas/view/ViewPlacement.h"

#include <QKeyEvent>
#include <QScrollBar>
#include <QShortcut>
#include <QSignalBlocker>
#include <QStyle>
#include <QWheelEvent>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace canvas {

namespace {

// How much one notch of the wheel or one Ctrl+plus zooms.
constexpr double kZoomStep = 1.25;
// A notch of the wheel, in eighths of a degree, and the pixels of a smooth
// wheel that count as one.
constexpr double kNotch = 120;
constexpr double kPixelsPerNotch = 60;
// How many steps of its bar a notch scrolls.
constexpr int kStepsPerNotch = 3;
// The most pixels a bar spans, well within its whole numbers: of a page
// zoomed in further, the bars reach only that far.
constexpr double kLongestScroll = 1 << 30;

// A wheel's turn along the axis it turned most: some systems turn a
// Shift+wheel into a horizontal one.
int Along(QPoint delta) { return std::abs(delta.x()) > std::abs(delta.y()) ? delta.x() : delta.y(); }

// The wheel's turn in notches.
double Notches(const QWheelEvent& event) {
  if (!event.pixelDelta().isNull()) {
    return Along(event.pixelDelta()) / kPixelsPerNotch;
  }
  return Along(event.angleDelta()) / kNotch;
}

int BarExtent(const QWidget& view) { return view.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &view); }

QScrollBar* MakeBar(Qt::Orientation orientation, QWidget& view) {
  auto* bar = new QScrollBar(orientation, &view);
  bar->setFocusPolicy(Qt::NoFocus);
  bar->hide();
  return bar;
}

// The square where the two bars meet shows the window's background, and
// the mouse there reaches no object below it.
QWidget* MakeCorner(QWidget& view) {
  auto* corner = new QWidget(&view);
  corner->setAutoFillBackground(true);
  corner->setBackgroundRole(QPalette::Window);
  corner->setAttribute(Qt::WA_NoMousePropagation);
  corner->hide();
  return corner;
}

} // namespace

ViewScroller::ViewScroller(ViewPlacement& placement, DrawingView& view)
    : placement_(placement), view_(view), horizontal_(MakeBar(Qt::Horizontal, view)),
      vertical_(MakeBar(Qt::Vertical, view)), corner_(MakeCorner(view)) {
  for (QScrollBar* bar : {horizontal_, vertical_}) {
    QObject::connect(bar, &QScrollBar::valueChanged, &view, [this] { ScrollToBars(); });
  }
  // The drawing is its window's only zoomable thing: the zoom keys reach
  // it whichever of the window's widgets has the focus.
  const auto bind = [&view](QKeyCombination keys, auto action) {
    new QShortcut(QKeySequence(keys), &view, action, Qt::WindowShortcut);
  };
  bind(Qt::CTRL | Qt::Key_0, [this] { placement_.FitView(); });
  for (const Qt::Key in : {Qt::Key_Plus, Qt::Key_Equal}) {
    bind(Qt::CTRL | in, [this] { ZoomAboutCentre(kZoomStep); });
  }
  bind(Qt::CTRL | Qt::Key_Minus, [this] { ZoomAboutCentre(1 / kZoomStep); });
}

void ViewScroller::LayOut() {
  const PictureSettings& picture = placement_.Picture();
  const int extent = BarExtent(view_);
  // A bar that shows narrows the client area, which may make the other
  // one needed: two rounds settle it, as bars are only ever added. The
  // page fits into the whole view, so the bars never change the scale.
  bool across = false;
  bool down = false;
  for (int round = 0; round < 2; ++round) {
    const QSizeF client(view_.width() - (down ? extent : 0), view_.height() - (across ? extent : 0));
    const ViewTransform transform = ViewTransform::ForView(picture, client, view_.size());
    const QSizeF limits = transform.ScrollLimits(picture, client);
    across = across || ((picture.scrollBars & kScrollBarHorizontal) != 0 && limits.width() * transform.ScaleX() >= 1);
    down = down || ((picture.scrollBars & kScrollBarVertical) != 0 && limits.height() * transform.ScaleY() >= 1);
  }
  horizontal_->setGeometry(0, view_.height() - extent, view_.width() - (down ? extent : 0), extent);
  vertical_->setGeometry(view_.width() - extent, 0, extent, view_.height() - (across ? extent : 0));
  corner_->setGeometry(view_.width() - extent, view_.height() - extent, extent, extent);
  horizontal_->setVisible(across);
  vertical_->setVisible(down);
  corner_->setVisible(across && down);
  placement_.SetClientSize(ClientArea().size(), view_.size());

  const ViewTransform transform = placement_.Transform();
  const QSizeF limits = transform.ScrollLimits(picture, ClientArea().size());
  const QPointF scroll = placement_.ScrollPosition();
  // A zoom about the mouse may have stood the page off its place on the
  // desk: the bar reaches as far as the view stands, and scrolling back
  // over the page takes that reach away.
  const auto set = [](QScrollBar* bar, double limit, double shown, double scale, int page) {
    const QSignalBlocker quiet(bar);
    const int position = static_cast<int>(std::lround(std::clamp(shown * scale, -kLongestScroll, kLongestScroll)));
    const int reach = static_cast<int>(std::lround(std::min(limit * scale, kLongestScroll)));
    bar->setRange(std::min(0, position), std::max(reach, position));
    bar->setPageStep(page);
    bar->setSingleStep(std::max(1, page / 20));
    bar->setValue(position);
  };
  set(horizontal_, limits.width(), scroll.x(), transform.ScaleX(), ClientArea().width());
  set(vertical_, limits.height(), scroll.y(), transform.ScaleY(), ClientArea().height());
}

QRect ViewScroller::ClientArea() const {
  return {0, 0, view_.width() - (vertical_->isHidden() ? 0 : vertical_->width()),
          view_.height() - (horizontal_->isHidden() ? 0 : horizontal_->height())};
}

bool ViewScroller::Wheel(const QWheelEvent& event) {
  const double notches = Notches(event);
  if (notches == 0) {
    return false;
  }
  const Qt::KeyboardModifiers modifiers = event.modifiers();
  if (modifiers.testFlag(Qt::ControlModifier)) {
    ZoomAbout(event.position(), placement_.Picture().zoom * std::pow(kZoomStep, notches));
    return true;
  }
  // A smooth wheel scrolls by the pixels it reports, a notched one by
  // steps of the bar.
  QScrollBar* bar = modifiers.testFlag(Qt::ShiftModifier) ? horizontal_ : vertical_;
  const int pixels = event.pixelDelta().isNull()
                         ? static_cast<int>(std::lround(notches * kStepsPerNotch * bar->singleStep()))
                         : Along(event.pixelDelta());
  bar->setValue(bar->value() - pixels);
  return true;
}

void ViewScroller::ZoomAboutCentre(double factor) {
  ZoomAbout(QRectF(ClientArea()).center(), placement_.Picture().zoom * factor);
}

bool ViewScroller::Key(const QKeyEvent& event) {
  const Qt::KeyboardModifiers modifiers =
      event.modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
  if (modifiers != Qt::NoModifier) {
    return false;
  }
  const auto act = [](QScrollBar* bar, QAbstractSlider::SliderAction action) {
    bar->triggerAction(action);
    return true;
  };
  switch (event.key()) {
  case Qt::Key_Left:
    return act(horizontal_, QAbstractSlider::SliderSingleStepSub);
  case Qt::Key_Right:
    return act(horizontal_, QAbstractSlider::SliderSingleStepAdd);
  case Qt::Key_Up:
    return act(vertical_, QAbstractSlider::SliderSingleStepSub);
  case Qt::Key_Down:
    return act(vertical_, QAbstractSlider::SliderSingleStepAdd);
  case Qt::Key_PageUp:
    return act(vertical_, QAbstractSlider::SliderPageStepSub);
  case Qt::Key_PageDown:
    return act(vertical_, QAbstractSlider::SliderPageStepAdd);
  case Qt::Key_Home:
    return act(vertical_, QAbstractSlider::SliderToMinimum);
  case Qt::Key_End:
    return act(vertical_, QAbstractSlider::SliderToMaximum);
  default:
    return false;
  }
}

void ViewScroller::Reveal(const QRectF& pixels) {
  const QRect client = ClientArea();
  const auto bring = [](QScrollBar* bar, double low, double high, int extent) {
    if (low < 0) {
      bar->setValue(bar->value() + static_cast<int>(std::floor(low)));
    } else if (high > extent) {
      bar->setValue(bar->value() + static_cast<int>(std::ceil(std::min(high - extent, low))));
    }
  };
  bring(horizontal_, pixels.left(), pixels.right(), client.width());
  bring(vertical_, pixels.top(), pixels.bottom(), client.height());
}

void ViewScroller::ZoomAbout(QPointF pixel, double zoom) {
  view_.MoveOverPage([&] {
    const Point anchor = placement_.Transform().ToLogical(pixel);
    // The new zoom lays the bars out anew, which may narrow the client area.
    const QPointF scroll = placement_.ScrollPosition();
    placement_.PlaceView(std::clamp(zoom, kMinZoom, kMaxZoom), scroll.x(), scroll.y());
    const ViewTransform zoomed = placement_.Transform();
    const Point shown = zoomed.ToLogical(pixel);
    placement_.PlaceView(placement_.Picture().zoom, placement_.ScrollPosition().x() + anchor.x - shown.x,
                         placement_.ScrollPosition().y() + anchor.y - shown.y);
  });
}

void ViewScroller::ScrollToBars() {
  view_.MoveOverPage([this] {
    const ViewTransform transform = placement_.Transform();
    placement_.PlaceView(placement_.Picture().zoom, horizontal_->value() / transform.ScaleX(),
                         vertical_->value() / transform.ScaleY());
  });
}

} // namespace canvas
