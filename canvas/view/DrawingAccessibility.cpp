#include "canvas/view/DrawingAccessibility.h"

#include "canvas/document/DrawingDocument.h"
#include "canvas/view/DrawingView.h"
#include "canvas/view/InputReports.h"
#include "canvas/view/ViewPlacement.h"

#include <QAccessibleInterface>
#include <QAccessibleWidget>
#include <QPointer>
#include <QWindow>

namespace canvas {

namespace {

QString KindName(ObjectKind kind) { return QString::fromUtf8(ObjectKindName(kind)); }

QString NameOf(const DrawingObject& object, int number) {
  for (const NamedTag& tag : object.tags) {
    if (tag.name == "x" && !tag.value.empty()) {
      return QString::fromStdString(tag.value);
    }
  }
  if (object.kind == ObjectKind::Text && !object.text.text.empty()) {
    return QString::fromStdString(object.text.text);
  }
  return KindName(object.kind) + QLatin1Char(' ') + QString::number(number);
}

// One object of the drawing, found by its number in the view's document.
class ObjectAccessible final : public QAccessibleInterface {
public:
  ObjectAccessible(DrawingDocument& document, DrawingView& view, int number)
      : document_(document), view_(&view), number_(number) {}

  bool isValid() const override { return view_ != nullptr && document_.GetDrawing().IsNumber(number_); }
  QObject* object() const override { return nullptr; }
  QWindow* window() const override { return view_ != nullptr ? view_->window()->windowHandle() : nullptr; }
  QAccessibleInterface* parent() const override {
    return view_ != nullptr ? QAccessible::queryAccessibleInterface(view_.data()) : nullptr;
  }
  QAccessibleInterface* child(int) const override { return nullptr; }
  QAccessibleInterface* childAt(int, int) const override { return nullptr; }
  int childCount() const override { return 0; }
  int indexOfChild(const QAccessibleInterface*) const override { return -1; }
  void setText(QAccessible::Text, const QString&) override {}

  QString text(QAccessible::Text which) const override {
    if (!isValid() || which != QAccessible::Name) {
      return {};
    }
    return NameOf(document_.GetDrawing().Object(number_), number_);
  }

  QRect rect() const override {
    if (!isValid()) {
      return {};
    }
    const QRect onView = view_->Placement()
                             .Transform()
                             .DeviceRect(document_.GetDrawing().Object(number_).box)
                             .normalized()
                             .toAlignedRect();
    return {view_->mapToGlobal(onView.topLeft()), onView.size()};
  }

  QAccessible::Role role() const override {
    if (!isValid()) {
      return QAccessible::NoRole;
    }
    if (view_->Reports().TakesClicks(number_)) {
      return QAccessible::Button;
    }
    return document_.GetDrawing().Object(number_).kind == ObjectKind::Text ? QAccessible::StaticText
                                                                           : QAccessible::Graphic;
  }

  QAccessible::State state() const override {
    QAccessible::State state;
    if (!isValid()) {
      state.invalid = true;
      return state;
    }
    state.focusable = true;
    state.focused = view_->hasFocus() && document_.FocusedObject() == number_;
    state.selectable = document_.Allows(UserEdit::Select, number_);
    state.selected = document_.GetDrawing().Object(number_).selected;
    state.offscreen = !QRect(QPoint(), view_->Placement().ClientSize())
                           .intersects(view_->Placement()
                                           .Transform()
                                           .DeviceRect(document_.GetDrawing().Object(number_).box)
                                           .normalized()
                                           .toAlignedRect());
    return state;
  }

private:
  DrawingDocument& document_;
  QPointer<DrawingView> view_;
  int number_;
};

// The view: a canvas whose children are the objects.
class ViewAccessible final : public QAccessibleWidget {
public:
  explicit ViewAccessible(DrawingView* view) : QAccessibleWidget(view, QAccessible::Canvas), view_(view) {}

  int childCount() const override { return view_->Document().GetDrawing().Count(); }
  QAccessibleInterface* child(int index) const override { return view_->Accessibility().Child(index + 1); }
  int indexOfChild(const QAccessibleInterface* child) const override {
    return view_->Accessibility().NumberOf(const_cast<QAccessibleInterface*>(child)) - 1;
  }
  QAccessibleInterface* childAt(int x, int y) const override {
    const QPoint pixel = view_->mapFromGlobal(QPoint(x, y));
    if (!view_->rect().contains(pixel)) {
      return nullptr;
    }
    const ViewPlacement& placement = view_->Placement();
    return view_->Accessibility().Child(placement.ObjectAt(placement.Transform().ToLogical(pixel)));
  }
  QAccessibleInterface* focusChild() const override {
    return view_->hasFocus() ? view_->Accessibility().Child(view_->Document().FocusedObject()) : nullptr;
  }
  QString text(QAccessible::Text which) const override {
    const QString text = QAccessibleWidget::text(which);
    return which == QAccessible::Name && text.isEmpty() ? QStringLiteral("Drawing") : text;
  }

private:
  DrawingView* view_;
};

QAccessibleInterface* ViewFactory(const QString& className, QObject* object) {
  if (className == QLatin1String(DrawingView::staticMetaObject.className()) && object->isWidgetType()) {
    return new ViewAccessible(static_cast<DrawingView*>(object));
  }
  return nullptr;
}

// The factory is installed while views exist, so that it never outlives
// the library that holds it.
int viewsAlive = 0;

} // namespace

DrawingAccessibility::DrawingAccessibility(DrawingDocument& document, DrawingView& view)
    : document_(document), view_(view) {
  if (viewsAlive++ == 0) {
    QAccessible::installFactory(ViewFactory);
  }
}

DrawingAccessibility::~DrawingAccessibility() {
  Forget();
  if (--viewsAlive == 0) {
    QAccessible::removeFactory(ViewFactory);
  }
}

QAccessibleInterface* DrawingAccessibility::Child(int number) {
  if (!document_.GetDrawing().IsNumber(number)) {
    return nullptr;
  }
  auto [at, added] = children_.try_emplace(number, 0);
  if (added) {
    at->second = QAccessible::registerAccessibleInterface(new ObjectAccessible(document_, view_, number));
  }
  return QAccessible::accessibleInterface(at->second);
}

int DrawingAccessibility::NumberOf(QAccessibleInterface* child) const {
  const QAccessible::Id id = QAccessible::uniqueId(child);
  for (const auto& [number, childId] : children_) {
    if (childId == id) {
      return number;
    }
  }
  return 0;
}

void DrawingAccessibility::Inserted(int number) {
  Forget();
  Send(number, QAccessible::ObjectCreated);
}

void DrawingAccessibility::Removing(int number) {
  Send(number, QAccessible::ObjectDestroyed);
  Forget();
}

void DrawingAccessibility::Edited(int number, const Box& boxBefore, bool selectedBefore) {
  const DrawingObject& object = document_.GetDrawing().Object(number);
  if (object.box != boxBefore) {
    Send(number, QAccessible::LocationChanged);
  }
  if (object.selected != selectedBefore) {
    Send(number, object.selected ? QAccessible::SelectionAdd : QAccessible::SelectionRemove);
  }
}

void DrawingAccessibility::Replaced() {
  Forget();
  if (QAccessible::isActive()) {
    QAccessibleEvent event(&view_, QAccessible::ObjectReorder);
    QAccessible::updateAccessibility(&event);
  }
}

void DrawingAccessibility::FocusMoved(int number) {
  if (view_.hasFocus()) {
    Send(number, QAccessible::Focus);
  }
}

// Qt delivers events only while assistive technology listens; until then
// the objects need no interfaces made for them.
void DrawingAccessibility::Send(int number, QAccessible::Event type) {
  if (!QAccessible::isActive()) {
    return;
  }
  if (QAccessibleInterface* child = Child(number)) {
    QAccessibleEvent event(child, type);
    QAccessible::updateAccessibility(&event);
  }
}

void DrawingAccessibility::Forget() {
  for (const auto& [number, id] : children_) {
    QAccessible::deleteAccessibleInterface(id);
  }
  children_.clear();
}

} // namespace canvas
