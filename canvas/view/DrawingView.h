#pragma once

#include "canvas/model/DrawingObject.h"
#include "canvas/painting/TiledPicture.h"

#include <QWidget>

#include <memory>
#include <vector>

namespace canvas {

class DrawingAccessibility;
class DrawingControl;
class ViewInteraction;
class ViewScroller;

// The widget that shows a drawing control's drawing inside its parent: it
// fills the parent and follows its size, paints only the part of itself
// that needs it, and hands the mouse and the keyboard to the control's
// interaction (ViewInteraction) and its scrolling and zooming
// (ViewScroller). The control decides what a pixel shows (its transform)
// and is told the client size: the view less its scroll bars.
class DrawingView : public QWidget {
  Q_OBJECT

public:
  DrawingView(DrawingControl& control, QWidget* parent);
  ~DrawingView() override;

  DrawingControl& Control() const { return control_; }
  DrawingAccessibility& Accessibility() const { return *accessibility_; }

  // Moves the view into another parent, which it then fills.
  void Attach(QWidget* parent);
  // Repaints the pixels that show a logical area, with room for the hover
  // highlight and the selection handles around it.
  void UpdateArea(const Box& logicalArea);
  // The same for several areas: each on its own while they are few, else
  // the box around them all, which is far cheaper to track than a region
  // of many pieces.
  void UpdateAreas(const std::vector<Box>& logicalAreas);
  // Every change of what the view shows of the page as a whole passes
  // here: its size, the zoom, the scroll offsets, the picture settings.
  // Lays the scroll bars out and repaints the whole view.
  void ViewChanged();
  // Scrolls the logical area, with its decorations, into view.
  void Reveal(const Box& logicalArea);
  // Repaints the whole view: anything it shows may have changed.
  void UpdateAll();
  // How many bytes the picture kept for repaints takes.
  std::size_t KeptPictureBytes() const { return picture_.Bytes(); }
  // Paints the style's focus frame round the client area while the view
  // has the keyboard focus, over everything else the view paints.
  void PaintFocusFrame(QPainter& painter) const;
  // See ViewInteraction.
  void EditModeChanged();
  void AbandonInteraction();
  void ActivateObject(int number);

protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  // Tab and Shift+Tab move the focus ring over the objects first.
  bool focusNextPrevChild(bool next) override;

private:
  void FillParent();
  void PaintPicture(QPainter& painter, const QRect& area);

  DrawingControl& control_;
  std::unique_ptr<ViewInteraction> interaction_;
  std::unique_ptr<ViewScroller> scroller_;
  std::unique_ptr<DrawingAccessibility> accessibility_;
  // The picture as it was last painted, kept for the repaints that follow.
  TiledPicture picture_;
};

} // namespace canvas
