/*
 * Shows a document's drawing in a widget that fills its parent and listens to the document.
 * Drawing is painted from a kept TiledPicture, whose parts UpdateArea and UpdateAll invalidate
 * before asking Qt to repaint. A scroll or zoom is carried out through MoveOverPage, so the
 * picture follows the move instead of being repainted. A zoomed picture is sharpened later by a
 * low-priority custom event. Document callbacks repaint the extents of the objects concerned and
 * forward the change to the accessibility layer. Mouse and key input go first to the interaction,
 * then to the scroller.
 */
#include "canvas/view/DrawingView.h"

#include "canvas/document/DrawingDocument.h"
#include "canvas/painting/DrawingPainter.h"
#include "canvas/view/DrawingAccessibility.h"
#include "canvas/view/ViewInteraction.h"
#include "canvas/view/ViewPlacement.h"
#include "canvas/view/ViewScroller.h"

#include <QCoreApplication>
#include <QEnterEvent>
#include <QEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QWheelEvent>

#include <utility>

namespace canvas {

DrawingView::DrawingView(DrawingDocument& document, ViewPlacement& placement, InputReports& reports, QWidget* parent)
    : QWidget(parent), document_(document), placement_(placement), reports_(reports),
      interaction_(std::make_unique<ViewInteraction>(*this)),
      scroller_(std::make_unique<ViewScroller>(placement, *this)),
      accessibility_(std::make_unique<DrawingAccessibility>(document, *this)) {
  // Mouse tracking delivers moves without a button held, which hover needs; strong focus takes
  // both Tab and clicks.
  setMouseTracking(true);
  setFocusPolicy(Qt::StrongFocus);
  document_.AddListener(*this);
  // Attach calls ViewChanged, which needs scroller_, already built by the member initializers.
  Attach(parent);
}

// Stops the document from calling into a view being destroyed.
DrawingView::~DrawingView() { document_.RemoveListener(*this); }

void DrawingView::Attach(QWidget* parent) {
  // The filter moves from the old parent to the new one, so only the current parent's resizes are
  // followed.
  if (parentWidget() != nullptr) {
    parentWidget()->removeEventFilter(this);
  }
  setParent(parent);
  if (parent != nullptr) {
    parent->installEventFilter(this);
  }
  FillParent();
}

void DrawingView::FillParent() {
  if (parentWidget() != nullptr) {
    setGeometry(parentWidget()->rect());
  }
  ViewChanged();
}

void DrawingView::ViewChanged() {
  // Recorded so PictureChanged can tell what changed since the last showing.
  shownPicture_ = document_.Picture();
  scroller_->LayOut();
  // The layout is still done while repaints are held; only the repaint is skipped.
  if (placement_.RepaintHeld()) {
    return;
  }
  // During a move, the kept picture is not invalidated, so MoveOverPage can make it follow the
  // move.
  if (movingOverPage_) {
    update();
  } else {
    UpdateAll();
  }
}

void DrawingView::MoveOverPage(const std::function<void()>& move) {
  // A nested call sees within as true and neither follows nor sharpens; only the outermost call
  // does.
  const bool within = std::exchange(movingOverPage_, true);
  move();
  movingOverPage_ = within;
  // Once, where the move ends: a zoom about a point places the page twice.
  if (!within) {
    picture_.Follow(DrawingPainter(document_.GetDrawing()), placement_.ClientPaintRequest(rect()));
    SharpenLater();
  }
}

// Posted behind the repaints, which Qt posts at low priority, so that the
// scaled picture shows first; and whether the view is painted next or
// not, as while a drag paints layers of its own.
void DrawingView::SharpenLater() {
  // Registered once, on first use, because of the static.
  static const auto kSharpen = static_cast<QEvent::Type>(QEvent::registerEventType());
  // At most one sharpen event is queued at a time: two zooms in a row post a single event.
  if (picture_.Scaled() && !std::exchange(sharpeningDue_, true)) {
    QCoreApplication::postEvent(this, new QEvent(kSharpen), Qt::LowEventPriority);
  }
}

// Called back by the kept picture, as given in its construction.
void DrawingView::ShowSharpPicture() {
  if (!placement_.RepaintHeld()) {
    update();
  }
}

void DrawingView::customEvent(QEvent* event) {
  // The flag is cleared here, so a later SharpenLater may post again.
  if (std::exchange(sharpeningDue_, false)) {
    picture_.Sharpen(DrawingPainter(document_.GetDrawing()), placement_.ClientPaintRequest(rect()));
  }
  QWidget::customEvent(event);
}

void DrawingView::UpdateArea(const Box& logicalArea) {
  // Only the client area shows the drawing: an update reaching under the
  // scroll bars would only make them paint themselves again.
  const QRect pixels =
      DrawingPainter::DeviceReach(placement_.Transform(), logicalArea).intersected(scroller_->ClientArea());
  // The kept tiles must be invalidated before the update, or the stale picture would be painted
  // back.
  picture_.Invalidate(pixels);
  update(pixels);
}

void DrawingView::UpdateAll() {
  picture_.InvalidateAll();
  update();
}

void DrawingView::UpdateAreas(const std::vector<Box>& logicalAreas) {
  constexpr std::size_t kMaxSeparateAreas = 32;
  if (logicalAreas.size() <= kMaxSeparateAreas) {
    for (const Box& area : logicalAreas) {
      UpdateArea(area);
    }
    return;
  }
  // Safe: the list has more than 32 entries here. With 40 areas, a single repaint of their union
  // is made.
  Box all = logicalAreas.front();
  for (const Box& area : logicalAreas) {
    all = all.United(area);
  }
  UpdateArea(all);
}

void DrawingView::Reveal(const Box& logicalArea) {
  scroller_->Reveal(DrawingPainter::DeviceReach(placement_.Transform(), logicalArea));
}

void DrawingView::Repaint(const std::vector<Box>& logicalAreas) {
  if (!placement_.RepaintHeld()) {
    UpdateAreas(logicalAreas);
  }
}

void DrawingView::Inserted(int number) {
  // Repaints the object's extent, then lets the accessibility layer make room for it and announce
  // it.
  Repaint({document_.GetDrawing().Extent(number)});
  accessibility_->Inserted(number);
}

void DrawingView::Appended(int first) {
  ViewChanged();
  // Object numbers run from 1 to Count inclusive, so each appended object from first on is
  // announced.
  for (int number = first; number <= document_.GetDrawing().Count(); ++number) {
    accessibility_->Inserted(number);
  }
}

void DrawingView::Removing(int number) {
  // Called before the object is taken out, so its extent is still there to repaint.
  Repaint({document_.GetDrawing().Extent(number)});
  accessibility_->Removing(number);
}

void DrawingView::Edited(const std::vector<ObjectEdit>& edits) {
  std::vector<Box> areas;
  areas.reserve(edits.size());
  for (const ObjectEdit& edit : edits) {
    areas.push_back(edit.area);
  }
  Repaint(areas);
  // All repaints are requested before any accessibility events are sent.
  for (const ObjectEdit& edit : edits) {
    accessibility_->Edited(edit.number, edit.boxBefore, edit.selectedBefore);
  }
}

void DrawingView::Replaced() {
  ViewChanged();
  accessibility_->Replaced();
}

void DrawingView::Changing() {
  // Painted sharp anew, from the drawing as it will be.
  picture_.StopSharpening();
  SharpenLater();
}

// A write of the zoom or the scroll offsets alone, by the control's client,
// moves the view over the page as the wheel does.
void DrawingView::PictureChanged() {
  PictureSettings placedAsShown = document_.Picture();
  // The four placement values are taken as shown. If the settings then match, only the zoom or the
  // offsets changed: for example, a zoom alone moves over the page, while a zoom with any other
  // setting changed repaints the whole view.
  placedAsShown.autoScale = shownPicture_.autoScale;
  placedAsShown.zoom = shownPicture_.zoom;
  placedAsShown.picXOfs = shownPicture_.picXOfs;
  placedAsShown.picYOfs = shownPicture_.picYOfs;
  if (placedAsShown == shownPicture_) {
    MoveOverPage([this] { ViewChanged(); });
  } else {
    ViewChanged();
  }
}

void DrawingView::HoverMoved(int left, int entered) {
  const Drawing& drawing = document_.GetDrawing();
  for (const int concerned : {left, entered}) {
    // Nothing is repainted when hover stays on one object. Numbers that name no object are
    // skipped, as are objects drawn without a hover highlight.
    if (left != entered && drawing.IsNumber(concerned) && ShowsHoverHighlight(drawing.Object(concerned))) {
      Repaint({drawing.Extent(concerned)});
    }
  }
}

void DrawingView::FocusMoved(int left, int entered) {
  const Drawing& drawing = document_.GetDrawing();
  // Both objects are repainted even when they are the same, though accessibility hears only of a
  // real move onto an object.
  for (const int concerned : {left, entered}) {
    if (drawing.IsNumber(concerned)) {
      Repaint({drawing.Extent(concerned)});
    }
  }
  if (entered != 0 && entered != left) {
    accessibility_->FocusMoved(entered);
  }
}

void DrawingView::EditModeChanged() { interaction_->EditModeChanged(); }

void DrawingView::AbandonInteraction() { interaction_->Abandon(); }

void DrawingView::ActivateObject(int number) { interaction_->Activate(number); }

void DrawingView::paintEvent(QPaintEvent* event) {
  QPainter painter(this);
  // The interaction may paint the drawing itself; otherwise the kept picture is used. The
  // interaction's overlay and the focus frame always go on top.
  if (!interaction_->PaintDrawing(painter, event->rect())) {
    PaintPicture(painter, event->rect());
  }
  interaction_->Paint(painter);
  PaintFocusFrame(painter);
}

void DrawingView::PaintFocusFrame(QPainter& painter) const {
  if (hasFocus()) {
    focusFrame_.Paint(painter, *this, scroller_->ClientArea());
  }
}

void DrawingView::PaintPicture(QPainter& painter, const QRect& area) {
  if (!picture_.Paint(painter, area, DrawingPainter(document_.GetDrawing()), placement_.ClientPaintRequest(rect()))) {
    // The placement paints directly when the kept picture does not paint the area.
    placement_.PaintClient(painter, area);
  }
}

void DrawingView::hideEvent(QHideEvent* event) {
  // The kept picture is dropped while hidden, freeing its memory.
  picture_.Drop();
  QWidget::hideEvent(event);
}

void DrawingView::resizeEvent(QResizeEvent* event) {
  // The base class runs first; ViewChanged then lays out for the new size.
  QWidget::resizeEvent(event);
  ViewChanged();
}

void DrawingView::mousePressEvent(QMouseEvent* event) { interaction_->Press(*event); }

void DrawingView::mouseDoubleClickEvent(QMouseEvent* event) { interaction_->DoubleClick(*event); }

void DrawingView::mouseMoveEvent(QMouseEvent* event) { interaction_->Move(*event); }

void DrawingView::mouseReleaseEvent(QMouseEvent* event) { interaction_->Release(*event); }

void DrawingView::enterEvent(QEnterEvent* event) {
  interaction_->Enter(event->position());
  QWidget::enterEvent(event);
}

void DrawingView::leaveEvent(QEvent* event) {
  interaction_->Leave();
  QWidget::leaveEvent(event);
}

void DrawingView::keyPressEvent(QKeyEvent* event) {
  // Tried in order: the interaction, then the scroller, and the base class only if neither handles
  // the key.
  if (!interaction_->Key(*event) && !scroller_->Key(*event)) {
    QWidget::keyPressEvent(event);
  }
}

void DrawingView::focusInEvent(QFocusEvent* event) {
  // Repaints so the focus frame appears.
  update();
  QWidget::focusInEvent(event);
}

void DrawingView::focusOutEvent(QFocusEvent* event) {
  // The interaction hears of it first, then the repaint removes the focus frame.
  interaction_->FocusLost();
  update();
  QWidget::focusOutEvent(event);
}

bool DrawingView::focusNextPrevChild(bool next) {
  return interaction_->MoveFocusRing(next) || QWidget::focusNextPrevChild(next);
}

void DrawingView::wheelEvent(QWheelEvent* event) {
  if (!scroller_->Wheel(*event)) {
    QWidget::wheelEvent(event);
  }
}

bool DrawingView::eventFilter(QObject* watched, QEvent* event) {
  if (watched == parentWidget() && event->type() == QEvent::Resize) {
    // The resize is followed but not consumed, so the parent still receives it.
    FillParent();
  }
  return QWidget::eventFilter(watched, event);
}

} // namespace canvas
