#include "platform/window/Resizer.h"

#include "platform/window/Window.h"

#include <QEvent>
#include <QLayout>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QWidget>

#include <algorithm>
#include <iterator>
#include <limits>
#include <vector>

namespace window {

namespace {

// A change of the client area's size without limit.
constexpr int kUnlimited = std::numeric_limits<int>::min();

// A stretching control keeps at least this share of its declared size, so
// that an OLE control slot still shows its control at the smallest window.
constexpr int kStretchKeptShare = 4;

// Where a control stands across or down, as declared, and which of its
// edges move by as many pixels as the client area grows that way.
struct Span {
  int start = 0;
  int end = 0;
  bool startMoves = false;
  bool endMoves = false;

  // The smallest change of the client area that keeps the span inside it
  // and a stretching span at its kept share.
  int SmallestChange() const {
    if (startMoves) {
      return -start;
    }
    if (endMoves) {
      const int extent = end - start;
      return extent / kStretchKeptShare - extent;
    }
    return kUnlimited;
  }
};

bool Apart(const Span& a, const Span& b) { return a.end <= b.start || b.end <= a.start; }

// The smallest change of the client area that keeps two spans, apart as
// declared, from meeting: only the far one moving toward the near one
// brings them together.
int SmallestChangeKeepingApart(const Span& a, const Span& b) {
  const Span& near = a.end <= b.start ? a : b;
  const Span& far = a.end <= b.start ? b : a;
  return far.startMoves && !near.endMoves ? near.end - far.start : kUnlimited;
}

struct Placement {
  QPointer<QWidget> widget;
  QRect declared;
  bool stretches = false;
  bool keepsRight = false;
  bool keepsBottom = false;

  Span Across() const {
    return {declared.left(), declared.left() + declared.width(), keepsRight, keepsRight || stretches};
  }
  Span Down() const {
    return {declared.top(), declared.top() + declared.height(), keepsBottom, keepsBottom || stretches};
  }
};

} // namespace

// Watches the client area's size and places the controls after each change.
class Resizer::Follower : public QObject {
  Q_OBJECT

public:
  // The declared layout is the description's, whatever size the client
  // area happens to have when the resizer is attached.
  explicit Follower(Window& window)
      : clientArea_(window.ClientArea()),
        declaredSize_(window.Units().ToPixels(window.Description().width, window.Description().height)) {
    for (const ControlDescription& control : window.Description().controls) {
      QWidget* widget = window.ControlWidget(control.number);
      if (widget == nullptr) {
        continue;
      }
      const QRect declared = widget->geometry();
      placements_.push_back({widget, declared, control.kind == ControlKind::OleControl,
                             declared.center().x() > declaredSize_.width() / 2,
                             declared.center().y() > declaredSize_.height() / 2});
    }
    clientArea_->installEventFilter(this);
    Place(clientArea_->size() - declaredSize_);
  }

  // The smallest client area at which no control overlaps another, none
  // leaves the client area and every slot keeps its share.
  QSize SmallestClientSize() const {
    QSize change(-declaredSize_.width(), -declaredSize_.height());
    for (const Placement& placement : placements_) {
      change = change.expandedTo({placement.Across().SmallestChange(), placement.Down().SmallestChange()});
    }
    return declaredSize_ + KeepingControlsApart(change);
  }

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == clientArea_ && event->type() == QEvent::Resize) {
      Place(clientArea_->size() - declaredSize_);
    }
    return QObject::eventFilter(watched, event);
  }

private:
  void Place(QSize change) {
    for (const Placement& placement : placements_) {
      if (placement.widget == nullptr) {
        continue;
      }
      QRect place = placement.declared;
      if (placement.stretches) {
        place.setSize({std::max(0, place.width() + change.width()), std::max(0, place.height() + change.height())});
      } else {
        place.translate(placement.keepsRight ? change.width() : 0, placement.keepsBottom ? change.height() : 0);
      }
      placement.widget->setGeometry(place);
    }
  }

  // Raises the change until no two controls meet. Controls apart only
  // across must stay apart across, and only down, down; controls apart both
  // ways need to stay apart one way only, the one that costs the window
  // less.
  QSize KeepingControlsApart(QSize change) const {
    std::vector<QSize> apartBothWays;
    for (auto first = placements_.begin(); first != placements_.end(); ++first) {
      for (auto second = std::next(first); second != placements_.end(); ++second) {
        const bool apartAcross = Apart(first->Across(), second->Across());
        const bool apartDown = Apart(first->Down(), second->Down());
        const QSize keeping(apartAcross ? SmallestChangeKeepingApart(first->Across(), second->Across()) : kUnlimited,
                            apartDown ? SmallestChangeKeepingApart(first->Down(), second->Down()) : kUnlimited);
        if (apartAcross && apartDown) {
          apartBothWays.push_back(keeping);
        } else {
          change = change.expandedTo(keeping);
        }
      }
    }
    for (const QSize keeping : apartBothWays) {
      if (keeping.width() <= change.width() || keeping.height() <= change.height()) {
        continue;
      }
      if (keeping.width() - change.width() <= keeping.height() - change.height()) {
        change.setWidth(keeping.width());
      } else {
        change.setHeight(keeping.height());
      }
    }
    return change;
  }

  QPointer<QWidget> clientArea_;
  QSize declaredSize_;
  std::vector<Placement> placements_;
};

Resizer::Resizer() = default;

Resizer::~Resizer() = default;

bool Resizer::Attach(Window& window, std::uint8_t strategy, std::optional<QSize> minimum,
                     std::optional<QSize> maximum) {
  if (strategy != kStrategySpread) {
    return false;
  }
  follower_ = std::make_unique<Follower>(window);
  QSize smallest = follower_->SmallestClientSize();
  if (minimum) {
    smallest = smallest.expandedTo(window.Units().ToPixels(minimum->width(), minimum->height()));
  }
  window.ClientArea()->setMinimumSize(smallest);
  // The window's own minimum follows at once, so that the window manager
  // knows it before the person next resizes the window.
  if (QLayout* frame = window.Widget()->layout()) {
    frame->activate();
  }
  if (maximum) {
    window.ClientArea()->setMaximumSize(window.Units().ToPixels(maximum->width(), maximum->height()));
  }
  return true;
}

void Resizer::Detach() { follower_.reset(); }

} // namespace window

#include "Resizer.moc"
