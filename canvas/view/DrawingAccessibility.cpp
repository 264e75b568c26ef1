/*
 * Exposes a drawing's view and its objects to assistive technology through Qt's accessibility
 * framework. A factory stays installed while any DrawingAccessibility exists and gives each
 * DrawingView a ViewAccessible. That canvas's children are ObjectAccessible interfaces, made on
 * first request by DrawingAccessibility::Child and kept in children_ under their object numbers.
 * The view forwards each document change here; the kept interfaces are renumbered so each stays
 * bound to its object, and an interface is deleted when its object goes. Events go out only while
 * Qt reports accessibility active. Each ObjectAccessible remembers the name and text it last
 * reported, so only real changes are announced.
 */
#include "canvas/view/DrawingAccessibility.h"

#include "canvas/document/DrawingDocument.h"
#include "canvas/view/DrawingView.h"
#include "canvas/view/InputReports.h"
#include "canvas/view/ViewPlacement.h"

#include <QAccessibleInterface>
#include <QAccessibleWidget>
#include <QPointer>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <optional>
#include <utility>

namespace canvas {

namespace {

QString KindName(ObjectKind kind) { return QString::fromUtf8(ObjectKindName(kind)); }

// The name is chosen in order: a non-empty tag "x", then the text of a non-empty text object, then
// the kind name, a space and the number. Only the last form changes when the object is renumbered.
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

} // namespace

// One object of the drawing, found by its number in the view's document;
// the number follows the object as others are put in or taken out before
// it.
class ObjectAccessible final : public QAccessibleInterface,
                               public QAccessibleActionInterface,
                               public QAccessibleTextInterface {
public:
  // The name and text at creation count as told, so the first Take reports only changes made after
  // the interface exists.
  ObjectAccessible(DrawingDocument& document, DrawingView& view, int number)
      : document_(document), view_(&view), number_(number), toldName_(text(QAccessible::Name)), toldText_(Text()) {}

  // Called only by DrawingAccessibility::Renumber, which keeps this number equal to the
  // interface's key in children_.
  void Renumber(int number) { number_ = number; }

  // Whether the name differs from what the reader was last told; the
  // current name counts as told from then on.
  bool TakeNameChange() { return Take(toldName_, text(QAccessible::Name)).has_value(); }
  // The text as the reader was last told it, when a text object's text
  // differs from it; the current text counts as told from then on.
  std::optional<QString> TakeTextBefore() { return Take(toldText_, Text()); }

  // Turns false once the view is destroyed, since the QPointer then reads null, or once the number
  // names no object; most queries below check it before touching the drawing.
  bool isValid() const override { return view_ != nullptr && document_.GetDrawing().IsNumber(number_); }
  QObject* object() const override { return nullptr; }
  QWindow* window() const override { return view_ != nullptr ? view_->window()->windowHandle() : nullptr; }
  QAccessibleInterface* parent() const override {
    return view_ != nullptr ? QAccessible::queryAccessibleInterface(view_.data()) : nullptr;
  }
  // An object is a leaf: it has no children of its own.
  QAccessibleInterface* child(int) const override { return nullptr; }
  QAccessibleInterface* childAt(int, int) const override { return nullptr; }
  int childCount() const override { return 0; }
  int indexOfChild(const QAccessibleInterface*) const override { return -1; }
  void setText(QAccessible::Text, const QString&) override {}

  // Only the name has a value; every other text kind reads empty.
  QString text(QAccessible::Text which) const override {
    if (!isValid() || which != QAccessible::Name) {
      return {};
    }
    return NameOf(Object(), number_);
  }

  QRect rect() const override {
    if (!isValid()) {
      return {};
    }
    const QRect onView = OnView();
    // OnView is in view coordinates; only its corner is mapped to the screen, so the size is kept
    // as is.
    return {view_->mapToGlobal(onView.topLeft()), onView.size()};
  }

  QAccessible::Role role() const override {
    if (!isValid()) {
      return QAccessible::NoRole;
    }
    // A clickable text object reads as a button, not as static text.
    if (TakesClicks()) {
      return QAccessible::Button;
    }
    return IsText() ? QAccessible::StaticText : QAccessible::Graphic;
  }

  // Focused needs both the keyboard focus on the view and the document's focused object being this
  // one. Offscreen means the box misses the client area, from the origin to ClientSize, so an
  // object scrolled away or under a scroll bar counts as offscreen.
  QAccessible::State state() const override {
    QAccessible::State state;
    if (!isValid()) {
      state.invalid = true;
      return state;
    }
    state.focusable = true;
    state.focused = view_->hasFocus() && document_.FocusedObject() == number_;
    state.selected = Object().selected;
    state.offscreen = !QRect(QPoint(), view_->Placement().ClientSize()).intersects(OnView());
    return state;
  }

  // The action and text interfaces are offered only where they apply, so a reader never finds an
  // empty press action or empty text.
  void* interface_cast(QAccessible::InterfaceType type) override {
    if (type == QAccessible::ActionInterface && TakesClicks()) {
      return static_cast<QAccessibleActionInterface*>(this);
    }
    if (type == QAccessible::TextInterface && IsText()) {
      return static_cast<QAccessibleTextInterface*>(this);
    }
    return nullptr;
  }

  // The press action, for an object that takes clicks.
  QStringList actionNames() const override { return TakesClicks() ? QStringList{pressAction()} : QStringList{}; }
  void doAction(const QString& actionName) override {
    // TakesClicks is checked again, since the object may have changed after the reader asked for
    // actionNames.
    if (actionName == pressAction() && TakesClicks()) {
      view_->ActivateObject(number_);
    }
  }
  QStringList keyBindingsForAction(const QString&) const override { return {}; }

  // The text, to be read; it has no cursor and no selection of its own.
  QString text(int startOffset, int endOffset) const override {
    // QString::mid clamps the range: for "abc", offsets 1 to 9 give "bc".
    return Text().mid(startOffset, endOffset - startOffset);
  }
  int characterCount() const override { return static_cast<int>(Text().size()); }
  // There is no selection, reported as an empty range at 0.
  void selection(int, int* startOffset, int* endOffset) const override { *startOffset = *endOffset = 0; }
  int selectionCount() const override { return 0; }
  void addSelection(int, int) override {}
  void removeSelection(int) override {}
  void setSelection(int, int, int) override {}
  int cursorPosition() const override { return 0; }
  void setCursorPosition(int) override {}
  QRect characterRect(int) const override { return {}; }
  int offsetAtPoint(const QPoint&) const override { return -1; }
  void scrollToSubstring(int, int) override {}
  // One run spanning the whole text, with no attributes.
  QString attributes(int, int* startOffset, int* endOffset) const override {
    *startOffset = 0;
    *endOffset = characterCount();
    return {};
  }

private:
  // When told and now differ, this stores now and returns the old value. For example, told "a" and
  // now "b" returns "a" and leaves told as "b". A second call then returns nullopt.
  static std::optional<QString> Take(QString& told, const QString& now) {
    if (told == now) {
      return std::nullopt;
    }
    return std::exchange(told, now);
  }
  // Precondition: the number names an object, as checked by isValid.
  const DrawingObject& Object() const { return document_.GetDrawing().Object(number_); }
  bool TakesClicks() const { return isValid() && view_->Reports().TakesClicks(number_); }
  bool IsText() const { return isValid() && Object().kind == ObjectKind::Text; }
  QString Text() const { return IsText() ? QString::fromStdString(Object().text.text) : QString(); }
  // The box goes through the view transform and is normalized in case the transform flips it.
  // toAlignedRect then takes the smallest whole-pixel rectangle that covers it.
  QRect OnView() const { return view_->Placement().Transform().DeviceRect(Object().box).normalized().toAlignedRect(); }

  DrawingDocument& document_;
  QPointer<DrawingView> view_;
  int number_;
  QString toldName_;
  QString toldText_;
};

namespace {

// The view: a canvas whose children are the objects.
class ViewAccessible final : public QAccessibleWidget {
public:
  explicit ViewAccessible(DrawingView* view) : QAccessibleWidget(view, QAccessible::Canvas), view_(view) {}

  // Qt's child indexes start at 0 and object numbers at 1, hence the +1 and -1 below: index 0 is
  // object 1. An unknown interface makes NumberOf return 0, which gives -1.
  int childCount() const override { return view_->Document().GetDrawing().Count(); }
  QAccessibleInterface* child(int index) const override { return view_->Accessibility().Child(index + 1); }
  int indexOfChild(const QAccessibleInterface* child) const override {
    return view_->Accessibility().NumberOf(const_cast<QAccessibleInterface*>(child)) - 1;
  }
  // Screen point to widget pixel to logical point. A number that names no object gives null
  // through Child.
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
  // Falls back to "Drawing" when the widget has no accessible name set.
  QString text(QAccessible::Text which) const override {
    const QString text = QAccessibleWidget::text(which);
    return which == QAccessible::Name && text.isEmpty() ? QStringLiteral("Drawing") : text;
  }

private:
  DrawingView* view_;
};

QAccessibleInterface* ViewFactory(const QString& className, QObject* object) {
  // isWidgetType is checked so the static_cast below applies only to a widget.
  if (className == QLatin1String(DrawingView::staticMetaObject.className()) && object->isWidgetType()) {
    return new ViewAccessible(static_cast<DrawingView*>(object));
  }
  return nullptr;
}

// The factory is installed while views exist, so that it never outlives
// the library that holds it.
int viewsAlive = 0;

} // namespace

// Only the first of the live instances installs the factory.
DrawingAccessibility::DrawingAccessibility(DrawingDocument& document, DrawingView& view)
    : document_(document), view_(view) {
  if (viewsAlive++ == 0) {
    QAccessible::installFactory(ViewFactory);
  }
}

DrawingAccessibility::~DrawingAccessibility() {
  // This view's interfaces are deleted first; only the last instance to go removes the factory.
  Forget();
  if (--viewsAlive == 0) {
    QAccessible::removeFactory(ViewFactory);
  }
}

// Each call for the same number returns the same pointer, so a reader's reference stays good.
// Registering the interface hands it to Qt's cache.
QAccessibleInterface* DrawingAccessibility::Child(int number) {
  if (!document_.GetDrawing().IsNumber(number)) {
    return nullptr;
  }
  auto [at, added] = children_.try_emplace(number, nullptr);
  if (added) {
    at->second = new ObjectAccessible(document_, view_, number);
    QAccessible::registerAccessibleInterface(at->second);
  }
  return at->second;
}

// Linear scan over the kept interfaces.
int DrawingAccessibility::NumberOf(QAccessibleInterface* child) const {
  for (const auto& [number, made] : children_) {
    if (made == child) {
      return number;
    }
  }
  return 0;
}

void DrawingAccessibility::Inserted(int number) {
  // The interfaces from the number on move up one first, freeing the slot before Send makes the
  // new object's interface. Those moved may now have number-based names, which are told next.
  Renumber(number, 1);
  Send(number, QAccessible::ObjectCreated);
  TellNewNames(number + 1);
}

void DrawingAccessibility::Removing(int number) {
  // Sent while the object is still in the drawing, since Child rejects numbers that name none.
  // When removing 3 of 5, the interfaces of 4 and 5 then become 3 and 4.
  Send(number, QAccessible::ObjectDestroyed);
  if (const auto removed = children_.find(number); removed != children_.end()) {
    QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(removed->second));
    children_.erase(removed);
  }
  Renumber(number + 1, -1);
  TellNewNamesOnceRemoved(number);
}

void DrawingAccessibility::Edited(int number, const Box& boxBefore, bool selectedBefore) {
  const DrawingObject& object = document_.GetDrawing().Object(number);
  // Compares the before values the caller passes with the object as it is now.
  if (object.box != boxBefore) {
    Send(number, QAccessible::LocationChanged);
  }
  if (object.selected != selectedBefore) {
    Send(number, object.selected ? QAccessible::SelectionAdd : QAccessible::SelectionRemove);
  }
  TellNewNameAndText(number);
}

void DrawingAccessibility::Replaced() {
  // Every interface goes, and a reorder on the view makes readers fetch the children again.
  Forget();
  QAccessibleEvent event(&view_, QAccessible::ObjectReorder);
  Send(event);
}

void DrawingAccessibility::FocusMoved(int number) {
  // A focus event only makes sense while the view itself holds the keyboard focus.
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
  // Makes the interface if none exists yet; null when the number names no object.
  if (QAccessibleInterface* child = Child(number)) {
    QAccessibleEvent event(child, type);
    QAccessible::updateAccessibility(&event);
  }
}

void DrawingAccessibility::Send(QAccessibleEvent& event) {
  if (QAccessible::isActive()) {
    QAccessible::updateAccessibility(&event);
  }
}

void DrawingAccessibility::Renumber(int from, int step) {
  // Nodes are extracted into a separate map so a shifted key cannot collide with one not yet
  // moved, such as 3 moving to 4 while 4 is still there. The merge never collides. On insertion,
  // the moved keys are above from and the rest are below it. On removal, the erased number frees
  // the slot for number + 1.
  std::map<int, ObjectAccessible*> moved;
  for (auto at = children_.lower_bound(from); at != children_.end();) {
    auto node = children_.extract(at++);
    node.key() += step;
    node.mapped()->Renumber(node.key());
    moved.insert(std::move(node));
  }
  children_.merge(moved);
}

// Only an object that has an interface has been read: what no reader has
// seen cannot have changed for it.
void DrawingAccessibility::TellNewNameAndText(int number) {
  // Only objects whose interface was already made are considered.
  const auto found = children_.find(number);
  if (found == children_.end()) {
    return;
  }
  ObjectAccessible* child = found->second;
  TellNewName(*child);
  if (const std::optional<QString> before = child->TakeTextBefore()) {
    // The event carries the text as last told and the whole new text, both from offset 0.
    QAccessibleTextUpdateEvent event(child, 0, *before, child->text(0, child->characterCount()));
    Send(event);
  }
}

void DrawingAccessibility::TellNewName(ObjectAccessible& child) {
  if (child.TakeNameChange()) {
    QAccessibleEvent event(&child, QAccessible::NameChanged);
    Send(event);
  }
}

// An object named by its number takes a new name with a new number.
void DrawingAccessibility::TellNewNames(int from) {
  // Goes through the kept interfaces at or above the number in order, sending NameChanged only for
  // those whose name really differs.
  for (auto at = children_.lower_bound(from); at != children_.end(); ++at) {
    TellNewName(*at->second);
  }
}

// The drawing takes the object out once Removing returns; the numbers, and
// the names made of them, are right only then.
void DrawingAccessibility::TellNewNamesOnceRemoved(int from) {
  // Several removals before the timer fires are merged: removing 5 and then 2 leaves the names
  // owed from 2, with one pending timer. The view is the timer's context object.
  const bool owedAlready = newNamesOwedFrom_.has_value();
  newNamesOwedFrom_ = std::min(from, newNamesOwedFrom_.value_or(from));
  if (owedAlready) {
    return;
  }
  QTimer::singleShot(0, &view_, [this] { TellNewNames(*std::exchange(newNamesOwedFrom_, std::nullopt)); });
}

void DrawingAccessibility::Forget() {
  // Deleting through the unique id removes each interface from Qt's cache.
  for (const auto& [number, child] : children_) {
    QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(child));
  }
  children_.clear();
}

} // namespace canvas
