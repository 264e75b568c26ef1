#pragma once

#include "canvas/model/DrawingObject.h"
#include "canvas/painting/DrawingPainter.h"
#include "canvas/painting/ViewTransform.h"

#include <QPointF>
#include <QSize>

class QPainter;
class QRect;

namespace canvas {

class DrawingDocument;

// How near, in pixels, the mouse must come to a line to hit it.
inline constexpr double kHitTolerancePixels = 3;

// Where a document's page stands in the view's client area: the client
// size, the zoom and scroll offsets of the picture settings, and the shift
// of the page on its desk that a zoom about the mouse leaves; and whether
// painting is held back. It holds while no view shows the document, with
// the default page at one pixel a unit.
class ViewPlacement {
public:
  explicit ViewPlacement(DrawingDocument& document) : document_(document) {}
  ViewPlacement(const ViewPlacement&) = delete;
  ViewPlacement& operator=(const ViewPlacement&) = delete;

  // The picture settings that place the page.
  const PictureSettings& Picture() const;
  ViewTransform Transform() const;
  QSize ClientSize() const { return clientSize_; }
  // The view's client area changed size, and the area that AutoScale fits
  // the page into (the client area while empty).
  void SetClientSize(QSize size, QSize fitting = {});
  // What the person's scrolling and zooming sets: the zoom factor and how
  // far, in logical units, the client area stands from where it shows the
  // page unscrolled (from the page's top-left corner on an axis where the
  // page overflows, from the centred page where it fits). The scroll
  // offsets (PicXOfs, PicYOfs) take as much of it as they reach over the
  // page; the rest stands the page off its place on the desk, as a zoom
  // about the mouse needs, until the picture is placed anew.
  void PlaceView(double zoom, double xScroll, double yScroll);
  // Where the client area stands, as PlaceView takes it.
  QPointF ScrollPosition() const;
  // Fits the page into the client area again: AutoScale on, no zoom, no
  // scroll.
  void FitView();
  // The picture settings were written: the page stands where they say.
  void ForgetDeskShift() { deskShift_ = {}; }

  // Paints the part of the client area given in pixels.
  void PaintClient(QPainter& painter, const QRect& area) const;
  // What PaintClient paints that part with: the transform and the hovered
  // and focused objects.
  PaintRequest ClientPaintRequest(const QRect& area) const;

  // How near, in logical units, a point must come to a line to hit it.
  double HitTolerance() const;
  // The topmost object at a logical point by its shape; 0 for none.
  int ObjectAt(Point at) const;

  // Redraw 0 holds painting back; returning to 1 returns whether a repaint
  // was held back meanwhile, which is then owed.
  bool Redraw() const { return redraw_; }
  bool SetRedraw(bool redraw);
  // Whether painting is held back; when it is, the repaint is owed until
  // Redraw returns to 1.
  bool RepaintHeld();

private:
  // Places the page with AutoScale as given, as PlaceView does.
  void Place(bool autoScale, double zoom, double xScroll, double yScroll);

  DrawingDocument& document_;
  // The client area, and the area that AutoScale fits the page into, while
  // no view shows the document: the default page at one pixel a unit.
  QSize clientSize_{1000, 1000};
  QSize fittingSize_{1000, 1000};
  // How far, in logical units, the person's zoom stands the page off the
  // place that the picture settings give it.
  QPointF deskShift_;
  bool redraw_ = true;
  bool repaintHeld_ = false;
};

} // namespace canvas
