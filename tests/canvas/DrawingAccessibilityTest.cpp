#include "ViewFixture.h"

#include "tests/support/AccessibilityEvents.h"

#include <QAccessible>
#include <QAccessibleInterface>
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
};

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
  EXPECT_EQ(ellipse.bottomRight(), View().mapToGlobal(At(600, 300)) - QPoint(1, 1));
  EXPECT_EQ(canvas.childAt(ellipse.center().x(), ellipse.center().y()), canvas.child(1));
}

TEST_F(DrawingAccessibilityTest, StatesAndEventsFollowAddingRemovingMovingSelectingAndTheRing) {
  control_.Add(2, 100, 100, 300, 300);
  control_.Add(4, 400, 100, 600, 300);
  View().setFocus();
  control_.Set("EditMode", 11);
  testsupport::AccessibilityEvents recorder;

  Click(At(500, 200));
  EXPECT_TRUE(Canvas().child(1)->state().selected);
  EXPECT_FALSE(Canvas().child(0)->state().selected);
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
  events.erase(std::unique(events.begin(), events.end()), events.end());
  EXPECT_EQ(events, expected);
  EXPECT_EQ(Names(), (std::vector<std::string>{"ellipse 1", "rounded rectangle 2"}));
}

TEST_F(DrawingAccessibilityTest, ObjectsMergedFromAFileAreListedAndAnnounced) {
  control_.Add(2, 100, 100, 300, 300);
  control_.Add(4, 400, 100, 600, 300);
  QTemporaryDir folder;
  const std::string path = folder.filePath(QStringLiteral("merged.mdd")).toStdString();
  ASSERT_EQ(control_.Call("SavePicture", {Str(path), I4(0), I4(0)}).status, ole::S_OK);
  ASSERT_EQ(Names(), (std::vector<std::string>{"rectangle 1", "ellipse 2"}));
  testsupport::AccessibilityEvents recorder;

  ASSERT_EQ(control_.Get("LoadPicture", {Str(path), I4(1), I4(1)}).status, ole::S_OK);

  EXPECT_EQ(Names(), (std::vector<std::string>{"rectangle 1", "ellipse 2", "rectangle 3", "ellipse 4"}));
  using E = QAccessible::Event;
  const std::vector<std::pair<E, std::string>> expected = {{QAccessible::ObjectCreated, "rectangle 3"},
                                                           {QAccessible::ObjectCreated, "ellipse 4"}};
  EXPECT_EQ(recorder.events, expected);
}

} // namespace
} // namespace canvas
