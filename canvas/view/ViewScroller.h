#pragma once

#include <QPointF>
#include <QRect>
#include <QRectF>

class QKeyEvent;
class QScrollBar;
class QWheelEvent;
class QWidget;

namespace canvas {

class DrawingView;
class ViewPlacement;

// The scroll bars of a drawing control's view, with the square of the
// window's background where they meet, and what scrolls and zooms it. The
// bars are the model of the scroll position in pixels: the wheel and the
// keys move them even while ScrollBars hides them, and every move becomes
// the view's place through its placement (ViewPlacement::PlaceView), so
// that the view shows it from one place (DrawingView::ViewChanged).
//
// The wheel scrolls vertically, Shift+wheel horizontally, Ctrl+wheel zooms
// about the point under the mouse; Ctrl+0 fits the page, Ctrl+plus (or
// Ctrl+=) and Ctrl+minus zoom about the centre, whichever widget of the
// view's window has the focus; while the view has it, the arrow keys
// scroll by a step, Page Up and Page Down by a page, Home and End to the
// top and the bottom. Zooming stays within the zoom range the control
// takes.
class ViewScroller {
public:
  ViewScroller(ViewPlacement& placement, DrawingView& view);

  // Shows the bars that ScrollBars asks for while the page overflows the
  // view in their direction, gives the placement the client area that they
  // leave, and sets the bars to the part of the page the view shows.
  void LayOut();
  // The part of the view that shows the drawing, in its pixels.
  QRect ClientArea() const;

  // True when the event scrolled or zoomed.
  bool Wheel(const QWheelEvent& event);
  bool Key(const QKeyEvent& event);

  // Scrolls as little as brings an area of the view, in its pixels, into
  // the client area, as far as the page lets it.
  void Reveal(const QRectF& pixels);
  // Zooms to a factor, keeping the logical point at a pixel of the view
  // where it is, as far as the page lets it.
  void ZoomAbout(QPointF pixel, double zoom);

private:
  void ScrollToBars();
  void ZoomAboutCentre(double factor);

  ViewPlacement& placement_;
  DrawingView& view_;
  QScrollBar* horizontal_;
  QScrollBar* vertical_;
  QWidget* corner_;
};

} // namespace canvas
