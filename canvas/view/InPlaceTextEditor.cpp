/*
 * Shows a QLineEdit over a text object, in its font and alignment at the view's scale, and reports
 * the outcome once through the Done callback. The constructor places, fills, selects and focuses
 * the editor. Enter and Return commit, Escape cancels, and losing focus commits, all through End.
 */
#include "canvas/view/InPlaceTextEditor.h"

#include "canvas/document/DrawingDocument.h"
#include "canvas/painting/DrawingPainter.h"
#include "canvas/view/ViewPlacement.h"

#include <QKeyEvent>

#include <algorithm>
#include <cmath>
#include <utility>

namespace canvas {

InPlaceTextEditor::InPlaceTextEditor(const DrawingDocument& document, const ViewPlacement& placement, int number,
                                     QWidget* view, Done done)
    : QLineEdit(view), number_(number), done_(std::move(done)) {
  const DrawingObject& object = document.GetDrawing().Object(number);
  const ViewTransform transform = placement.Transform();
  QFont font = DrawingPainter::TextFont(object.text);
  // The object's pixel size is scaled by the view's vertical scale and rounded, never below 1;
  // e.g. 12 at scale 1.5 gives 18.
  font.setPixelSize(std::max(1, static_cast<int>(std::lround(font.pixelSize() * transform.ScaleY()))));
  setFont(font);
  static constexpr Qt::Alignment kAlignments[] = {Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight};
  // Alignment values outside 0 to 2 clamp to left or right.
  setAlignment(kAlignments[std::clamp(object.text.horizontalAlignment, 0, 2)] | Qt::AlignVCenter);
  setText(QString::fromStdString(object.text.text));
  selectAll();
  const QRect box = transform.DeviceRect(object.box).toAlignedRect();
  // The box keeps its width but grows downward to the editor's preferred height when it is
  // shorter, so the text is not cut.
  setGeometry(box.adjusted(0, 0, 0, std::max(0, sizeHint().height() - box.height())));
  show();
  setFocus(Qt::OtherFocusReason);
}

void InPlaceTextEditor::keyPressEvent(QKeyEvent* event) {
  switch (event->key()) {
  case Qt::Key_Return:
  case Qt::Key_Enter:
    End(true);
    return;
  case Qt::Key_Escape:
    End(false);
    return;
  default:
    QLineEdit::keyPressEvent(event);
  }
}

void InPlaceTextEditor::focusOutEvent(QFocusEvent* event) {
  // The base handler runs first, then the edit is committed.
  QLineEdit::focusOutEvent(event);
  End(true);
}

void InPlaceTextEditor::End(bool commit) {
  // Reports once: hiding the editor takes its focus, which ends it again.
  if (Done done = std::exchange(done_, nullptr)) {
    done(commit);
  }
}

} // namespace canvas
