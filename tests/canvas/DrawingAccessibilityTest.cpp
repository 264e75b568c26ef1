/*
 * Tests how the view presents the drawing through Qt accessibility. The view is a canvas with one
 * child per object in drawing order, each named by its tag, its text, or its kind and number, with
 * a role, screen geometry, states, a press action and a text interface where they apply. Other
 * tests check the events raised as objects are added, removed, undone, moved, selected, renamed or
 * merged from a file. Names and Ids read the children afresh on each call. The recorder sees only
 * what happens after it is made, and EventsOf takes its events and empties it, so each check sees
 * only events since the last one.
 */
#include "ViewFixture.h"

#include "tests/support/AccessibilityEvents.h"

#include <QAccessible>
#include <QAccessibleInterface>
#include <QCoreApplication>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace canvas {
namespace {

using namespace canvas::driver;

class DrawingAccessibilityTest : public ViewFixture {
protected:
  QAccessibleInterface& Canvas() { return *QAccessible::queryAccessibleInterface(&View()); }
  std::vector<std::string> Names() {
    std::vector<std::string> names;
    for (int i = 0; i < Canvas().childCount(); ++i) {
      names.push_back(Canvas().child(i)->text(QAccessible::Name).toStdString());
    }
    return names;
  }
  // The identities of the children, in drawing order.
  std::vector<QAccessible::Id> Ids() {
    std::vector<QAccessible::Id> ids;
    for (int i = 0; i < Canvas().childCount(); ++i) {
      // uniqueId stays the same for the same object, which is how the identity test follows an
      // object across renumbering.
      ids.push_back(QAccessible::uniqueId(Canvas().child(i)));
    }
    return ids;
  }
  // The events so far, with the renamings that a removal tells once it is
  // done.
  static std::vector<std::pair<QAccessible::Event, std::string>> EventsOf(testsupport::AccessibilityEvents& recorder) {
    // Lets posted work run first, so that renamings reported after a removal are in the list.
    QCoreApplication::processEvents();
    return std::exchange(recorder.events, {});
  }
};

using Events = std::vector<std::pair<QAccessible::Event, std::string>>;

TEST_F(DrawingAccessibilityTest, TheViewIsACanvasOfTheObjectsByTagTextOrKindAndNumber) {
  control_.Add(2, 100, 100, 300, 300);
  control_.Put("ObjTags", Str("the red box"), {Str("x")});
  control_.Set("ObjHotSpot", 2);
  control_.Add(4, 400, 100, 600, 300);
  control_.Add(10, 100, 600, 900, 700);
  control_.Set("Text", "Click to paint");
  control_.Add(9, 700, 100, 900, 300);

  QAccessibleInterface& canvas = Canvas();
  EXPECT_EQ(canvas.role(), QAccessible::Canvas);
  // The tag wins over kind and number, and the caption is named by its text. The others are named
  // by kind and number.
  EXPECT_EQ(Names(), (std::vector<std::string>{"the red box", "ellipse 2", "Click to paint", "polygon 4"}));
  const QAccessible::Role roles[] = {QAccessible::Button, QAccessible::Graphic, QAccessible::StaticText,
                                     QAccessible::Graphic};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(canvas.child(i)->role(), roles[i]) << "object " << i + 1;
    EXPECT_EQ(canvas.indexOfChild(canvas.child(i)), i);
    EXPECT_EQ(canvas.child(i)->parent(), &canvas);
  }
  const QRect ellipse = canvas.child(1)->rect();
  EXPECT_EQ(ellipse.topLeft(), View().mapToGlobal(At(400, 100)));
  // QRect's bottomRight is one pixel in from the far edge, hence the minus one.
  EXPECT_EQ(ellipse.bottomRight(), View().mapToGlobal(At(600, 300)) - QPoint(1, 1));
  EXPECT_EQ(canvas.childAt(ellipse.center().x(), ellipse.center().y()), canvas.child(1));
}

TEST_F(DrawingAccessibilityTest, StatesAndEventsFollowAddingRemovingMovingSelectingAndTheRing) {
  control_.Add(2, 100, 100, 300, 300);
  control_.Add(4, 400, 100, 600, 300);
  View().setFocus();
  control_.Set("EditMode", 11);
  testsupport::AccessibilityEvents recorder;

  // In mode 11 a click selects the ellipse, which is child 1.
  Click(At(500, 200));
  EXPECT_TRUE(Canvas().child(1)->state().selected);
  EXPECT_FALSE(Canvas().child(0)->state().selected);
  // Qt's bridge to the bus offers no selection interface for the canvas
  // to keep such a promise.
  EXPECT_FALSE(Canvas().child(0)->state().selectable);
  // The drag moves the selected ellipse and reports LocationChanged at each step.
  Drag(At(500, 200), At(550, 250));
  Key(Qt::Key_Tab);
  EXPECT_TRUE(Canvas().child(0)->state().focused);
  EXPECT_EQ(Canvas().focusChild(), Canvas().child(0));
  control_.Add(3, 100, 500, 300, 700);
  control_.Set("Action", 2);
  control_.Set("ObjNumber", 1);
  control_.Set("ObjSelected", 1);
  control_.Set("Action", 3);

  using E = QAccessible::Event;
  const std::vector<std::pair<E, std::string>> expected = {
      {QAccessible::SelectionAdd, "ellipse 2"},      {QAccessible::LocationChanged, "ellipse 2"},
      {QAccessible::Focus, "rectangle 1"},           {QAccessible::ObjectCreated, "rounded rectangle 3"},
      {QAccessible::SelectionRemove, "ellipse 2"},   {QAccessible::SelectionAdd, "rectangle 1"},
      {QAccessible::ObjectDestroyed, "rectangle 1"},
  };
  // A live move tells its location at every step: once is enough here.
  std::vector<std::pair<E, std::string>> events = recorder.events;
  // std::unique drops only adjacent duplicates, so the run of LocationChanged events collapses to
  // one.
  events.erase(std::unique(events.begin(), events.end()), events.end());
  EXPECT_EQ(events, expected);
  // With rectangle 1 gone, the others are renumbered.
  EXPECT_EQ(Names(), (std::vector<std::string>{"ellipse 1", "rounded rectangle 2"}));
}

TEST_F(DrawingAccessibilityTest, AnObjectKeepsItsIdentityWhileOthersComeAndGoAroundIt) {
  control_.Add(2, 100, 100, 300, 300);
  control_.Add(3, 400, 100, 600, 300);
  control_.Add(4, 100, 400, 300, 600);
  control_.Set("EditMode", 11);
  View().setFocus();
  testsupport::AccessibilityEvents recorder;
  const std::vector<QAccessible::Id> first = Ids();

  control_.Add(5, 700, 100, 900, 300);
  const std::vector<QAccessible::Id> added = Ids();
  // Adding an object leaves the identities of the earlier three unchanged.
  EXPECT_EQ(std::vector<QAccessible::Id>(added.begin(), added.begin() + 3), first);
  EXPECT_EQ(EventsOf(recorder), (Events{{QAccessible::ObjectCreated, "arc 4"}}));

  Click(At(200, 200));
  // The click at (200,200) selects rectangle 1, and Delete removes it.
  Key(Qt::Key_Delete);
  EXPECT_EQ(Ids(), (std::vector<QAccessible::Id>{added[1], added[2], added[3]}));
  // The removed object's identity no longer resolves to any interface.
  EXPECT_EQ(QAccessible::accessibleInterface(added[0]), nullptr);
  // The objects after the removed one keep their identities but are renamed by their new numbers.
  EXPECT_EQ(EventsOf(recorder), (Events{{QAccessible::SelectionAdd, "rectangle 1"},
                                        {QAccessible::ObjectDestroyed, "rectangle 1"},
                                        {QAccessible::NameChanged, "rounded rectangle 1"},
                                        {QAccessible::NameChanged, "ellipse 2"},
                                        {QAccessible::NameChanged, "arc 3"}}));

  Key(Qt::Key_Z, Qt::ControlModifier);
  const std::vector<QAccessible::Id> restored = Ids();
  // Undo brings rectangle 1 back in front, and only the others' identities are checked. The rest
  // are renamed back.
  EXPECT_EQ(std::vector<QAccessible::Id>(restored.begin() + 1, restored.end()),
            (std::vector<QAccessible::Id>{added[1], added[2], added[3]}));
  EXPECT_EQ(EventsOf(recorder), (Events{{QAccessible::ObjectCreated, "rectangle 1"},
                                        {QAccessible::NameChanged, "rounded rectangle 2"},
                                        {QAccessible::NameChanged, "ellipse 3"},
                                        {QAccessible::NameChanged, "arc 4"}}));
  EXPECT_EQ(Names(), (std::vector<std::string>{"rectangle 1", "rounded rectangle 2", "ellipse 3", "arc 4"}));
}

TEST_F(DrawingAccessibilityTest, ChangedNamesAndTextsAreToldAndATextIsReadByWord) {
  control_.Add(2, 100, 100, 300, 300);
  control_.Add(10, 100, 600, 900, 700);
  control_.Set("Text", "Click to paint");
  testsupport::AccessibilityEvents recorder;
  QAccessibleInterface* caption = Canvas().child(1);
  ASSERT_NE(caption->textInterface(), nullptr);
  EXPECT_EQ(Canvas().child(0)->textInterface(), nullptr);

  control_.Set("Text", "Now draw a rectangle");
  control_.Set("ObjNumber", 1);
  control_.Put("ObjTags", Str("the red box"), {Str("x")});
  control_.Set("FillColor", 255);

  // FillColor changes nothing that the canvas reports, so the list ends with the tag's rename.
  EXPECT_EQ(EventsOf(recorder), (Events{{QAccessible::NameChanged, "Now draw a rectangle"},
                                        {QAccessible::TextUpdated, "Now draw a rectangle"},
                                        {QAccessible::NameChanged, "the red box"}}));
  QAccessibleTextInterface& text = *caption->textInterface();
  // "Now draw a rectangle" has 20 characters. Offset 5 falls inside "draw" (4 to 7), and
  // "rectangle" starts at offset 11.
  EXPECT_EQ(text.characterCount(), 20);
  int start = 0;
  int end = 0;
  EXPECT_EQ(text.textAtOffset(5, QAccessible::WordBoundary, &start, &end).trimmed(), "draw");
  EXPECT_EQ(text.text(11, 20), "rectangle");
}

TEST_F(DrawingAccessibilityTest, AnObjectThatTakesClicksIsPressedAsSpaceWouldPressIt) {
  control_.Add(2, 100, 100, 300, 300);
  control_.Set("ObjHotSpot", 2);
  control_.Add(4, 400, 100, 600, 300);
  QAccessibleInterface* button = Canvas().child(0);
  ASSERT_NE(button->actionInterface(), nullptr);
  EXPECT_EQ(button->actionInterface()->actionNames(), QStringList{QAccessibleActionInterface::pressAction()});
  EXPECT_EQ(Canvas().child(1)->actionInterface(), nullptr);

  // Pressing the action fires HitObject for object 1, as a click on it would.
  button->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
  ASSERT_EQ(sink_->events.size(), 1u);
  EXPECT_EQ(sink_->events[0].name, "HitObject");
  EXPECT_EQ(sink_->events[0].parameters[0], 1);

  control_.Set("ObjNumber", 1);
  control_.Set("ObjHotSpot", 0);
  // Without the flags the child loses its action interface. The same pointer is asked again.
  EXPECT_EQ(button->actionInterface(), nullptr);
}

TEST_F(DrawingAccessibilityTest, ObjectsMergedFromAFileAreListedAndAnnounced) {
  control_.Add(2, 100, 100, 300, 300);
  control_.Add(4, 400, 100, 600, 300);
  QTemporaryDir folder;
  const std::string path = folder.filePath(QStringLiteral("merged.mdd")).toStdString();
  // Saves the two objects so that the load below has something to merge.
  ASSERT_EQ(control_.Call("SavePicture", {Str(path), I4(0), I4(0)}).status, ole::S_OK);
  ASSERT_EQ(Names(), (std::vector<std::string>{"rectangle 1", "ellipse 2"}));
  // The recorder starts after the save, so only the load's events are counted.
  testsupport::AccessibilityEvents recorder;

  ASSERT_EQ(control_.Get("LoadPicture", {Str(path), I4(1), I4(1)}).status, ole::S_OK);

  // The loaded objects are appended as 3 and 4 after the existing two, rather than replacing them.
  EXPECT_EQ(Names(), (std::vector<std::string>{"rectangle 1", "ellipse 2", "rectangle 3", "ellipse 4"}));
  using E = QAccessible::Event;
  const std::vector<std::pair<E, std::string>> expected = {{QAccessible::ObjectCreated, "rectangle 3"},
                                                           {QAccessible::ObjectCreated, "ellipse 4"}};
  EXPECT_EQ(recorder.events, expected);
}

} // namespace
} // namespace canvas
