#pragma once

#include "canvas/document/DocumentListener.h"
#include "canvas/model/DrawingObject.h"
#include "canvas/painting/TiledPicture.h"
#include "canvas/view/FocusFrame.h"

#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

namespace canvas {

class DrawingAccessibility;
class DrawingDocument;
class InputReports;
class ViewInteraction;
class ViewPlacement;
class ViewScroller;

// The widget that shows a document's drawing inside its parent: it fills
// the parent and follows its size, paints only the part of itself that
// needs it, and hands the mouse and the keyboard to its interaction
// (ViewInteraction) and its scrolling and zooming (ViewScroller), which
// report the person's input to its host (InputReports). The placement
// decides what a pixel shows (its transform) and is told the client size:
// the view less its scroll bars. The view hears of every change of the
// document, repaints what it concerns and tells assistive technology.
class DrawingView : public QWidget, private DocumentListener {
  Q_OBJECT

public:
  DrawingView(DrawingDocument& document, ViewPlacement& placement, InputReports& reports, QWidget* parent);
  ~DrawingView() override;

  DrawingDocument& Document() const { return document_; }
  ViewPlacement& Placement() const { return placement_; }
  InputReports& Reports() const { return reports_; }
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
  // Carries out a change of where the view stands over the page that
  // changes nothing else (a scroll or a zoom), so that the kept picture
  // follows it instead of being painted anew: a scroll moves it, a zoom
  // shows it scaled until it is painted sharp in the background.
  void MoveOverPage(const std::function<void()>& move);
  // Scrolls the logical area, with its decorations, into view.
  void Reveal(const Box& logicalArea);
  // Repaints the whole view: anything it shows may have changed.
  void UpdateAll();
  // How many bytes the picture kept for repaints takes.
  std::size_t KeptPictureBytes() const { return picture_.Bytes(); }
  // Whether the view shows its picture scaled by a zoom, while it is
  // painted sharp in the background.
  bool ShowsScaledPicture() const { return picture_.Scaled(); }
  // Paints the style's focus frame round the client area while the view
  // has the keyboard focus, over everything else the view paints.
  void PaintFocusFrame(QPainter& painter) const;
  // See ViewInteraction::Abandon.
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
  void customEvent(QEvent* event) override;

private:
  void Changing() override;
  void Inserted(int number) override;
  void Appended(int first) override;
  void Removing(int number) override;
  void Edited(const std::vector<ObjectEdit>& edits) override;
  void Replaced() override;
  void PictureChanged() override;
  void HoverMoved(int left, int entered) override;
  void FocusMoved(int left, int entered) override;
  void EditModeChanged() override;

  void FillParent();
  void PaintPicture(QPainter& painter, const QRect& area);
  // Repaints the areas unless painting is held back.
  void Repaint(const std::vector<Box>& logicalAreas);
  // Has the scaled picture painted sharp once what is due to be shown
  // has been painted: the lookups it starts with would hold that up.
  void SharpenLater();
  void ShowSharpPicture();

  DrawingDocument& document_;
  ViewPlacement& placement_;
  InputReports& reports_;
  std::unique_ptr<ViewInteraction> interaction_;
  std::unique_ptr<ViewScroller> scroller_;
  std::unique_ptr<DrawingAccessibility> accessibility_;
  // The picture as it was last painted, kept for the repaints that follow.
  TiledPicture picture_{TiledPicture::kDefaultByteBudget, [this] { ShowSharpPicture(); }};
  // While a move over the page is being carried out.
  bool movingOverPage_ = false;
  // The picture settings as the view last showed them.
  PictureSettings shownPicture_;
  bool sharpeningDue_ = false;
  // Kept pictures of the frame, which a const paint may paint anew.
  mutable FocusFrame focusFrame_;
};

} // namespace canvas
