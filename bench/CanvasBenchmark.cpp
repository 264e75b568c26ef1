// The drawing control's painting, hit testing, drawing file and mouse
// handling, against Qt's own scene of the same shapes: each BM_Canvas_ case
// that has a BM_QtPeer_ counterpart aims at a time at or below it in the
// same run.
#include "canvas/automation/DrawingControl.h"
#include "canvas/files/PictureFile.h"
#include "canvas/model/QtConversions.h"
#include "canvas/painting/DrawingPainter.h"
#include "canvas/painting/TiledPicture.h"
#include "canvas/view/DrawingView.h"

#include "platform/ole/ComPtr.h"
#include "platform/ole/ControlView.h"
#include "platform/ole/Variant.h"
#include "platform/system/SystemParameters.h"

#include <QApplication>
#include <QGraphicsEllipseItem>
#include <QGraphicsLineItem>
#include <QGraphicsPathItem>
#include <QGraphicsPolygonItem>
#include <QGraphicsRectItem>
#include <QGraphicsScene>
#include <QGraphicsSimpleTextItem>
#include <QGraphicsView>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QWheelEvent>
#include <QWidget>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <random>

namespace {

using canvas::Box;
using canvas::Colour;
using canvas::DrawingObject;
using canvas::ObjectKind;
using canvas::Point;

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;

// The drawing sizes at which the costs that grow with it are measured, so
// that the growth shows.
void AtThreeSizes(benchmark::internal::Benchmark* benchmark) { benchmark->Arg(1000)->Arg(10000)->Arg(100000); }

// count mixed objects of every kind over a width x height area, the same
// for every run: the kinds the demo draws, and now and then a text.
std::vector<DrawingObject> MixedObjects(int count, double width, double height) {
  std::mt19937 random(2024);
  std::uniform_real_distribution<double> x(0, width - 60);
  std::uniform_real_distribution<double> y(0, height - 60);
  std::uniform_real_distribution<double> size(8, 60);
  std::uniform_int_distribution<Colour> colour(0, 0xFFFFFF);
  std::vector<DrawingObject> objects;
  objects.reserve(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    const auto kind = static_cast<ObjectKind>(i % 20 == 19 ? 10 : 1 + i % 9);
    const Point first{x(random), y(random)};
    const Point second{first.x + size(random), first.y + size(random)};
    DrawingObject object = canvas::MakeObject(kind, first, second, {colour(random), 1 + i % 3, 0}, {colour(random), 0});
    if (kind == ObjectKind::Polyline || kind == ObjectKind::Polygon) {
      const Box& b = object.box;
      object.points = {
          {b.left, b.top}, {b.right, b.bottom}, {b.left, b.bottom}, {b.Centre().x, b.top}, {b.right, b.Centre().y}};
    }
    if (kind == ObjectKind::Text) {
      object.text.text = "Text " + std::to_string(i);
    }
    objects.push_back(std::move(object));
  }
  return objects;
}

canvas::Drawing DrawingOf(const std::vector<DrawingObject>& objects, int width, int height) {
  canvas::Drawing drawing;
  drawing.Picture().picWidth = width;
  drawing.Picture().picHeight = height;
  for (const DrawingObject& object : objects) {
    drawing.Add(object);
  }
  return drawing;
}

// The same objects as items of a QGraphicsScene: Qt's own item for each
// shape it has one for, a path item with the control's outline for the rest.
void AddSceneItems(QGraphicsScene& scene, const std::vector<DrawingObject>& objects) {
  for (const DrawingObject& o : objects) {
    const QRectF box = canvas::RectOf(o.box);
    const QPen pen(canvas::ColourOf(o.line.colour), o.line.width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    QAbstractGraphicsShapeItem* shape = nullptr;
    switch (o.kind) {
    case ObjectKind::Line:
      scene.addLine(QLineF(canvas::PointOf(o.points[0]), canvas::PointOf(o.points[1])), pen);
      continue;
    case ObjectKind::Text:
      scene.addSimpleText(QString::fromStdString(o.text.text))->setPos(box.topLeft());
      continue;
    case ObjectKind::Rectangle:
      shape = scene.addRect(box);
      break;
    case ObjectKind::Ellipse:
      shape = scene.addEllipse(box);
      break;
    case ObjectKind::Polygon:
      shape = scene.addPolygon(canvas::PolygonOf(o.points));
      static_cast<QGraphicsPolygonItem*>(shape)->setFillRule(Qt::WindingFill);
      break;
    default:
      shape = scene.addPath(canvas::ShapePathOf(o));
      break;
    }
    shape->setPen(pen);
    shape->setBrush(canvas::IsClosedKind(o.kind) ? QBrush(canvas::ColourOf(o.fill.colour)) : QBrush());
  }
}

QPainter& Antialiased(QPainter& painter) {
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setRenderHint(QPainter::TextAntialiasing);
  return painter;
}

// A full repaint of the view as an expose makes it, with nothing changed
// since the last: the picture kept from that paint is copied.
void BM_Canvas_Paint(benchmark::State& state) {
  const canvas::Drawing drawing =
      DrawingOf(MixedObjects(static_cast<int>(state.range(0)), kWidth, kHeight), kWidth, kHeight);
  QImage image(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
  const QRect client(0, 0, kWidth, kHeight);
  const canvas::PaintRequest request{canvas::ViewTransform(1, 1, {0, 0}), QRectF(client)};
  canvas::TiledPicture picture;
  const auto paint = [&] {
    QPainter painter(&image);
    return picture.Paint(painter, client, canvas::DrawingPainter(drawing), request);
  };
  if (!paint()) {
    state.SkipWithError("the picture is not kept");
  }
  for (auto _ : state) {
    benchmark::DoNotOptimize(paint());
  }
  state.counters["bytes"] = double(picture.Bytes());
}
BENCHMARK(BM_Canvas_Paint)->Arg(10000)->Unit(benchmark::kMillisecond);

// The same full repaint with every object painted afresh, on one thread.
void BM_Canvas_FreshPaint(benchmark::State& state) {
  const canvas::Drawing drawing =
      DrawingOf(MixedObjects(static_cast<int>(state.range(0)), kWidth, kHeight), kWidth, kHeight);
  QImage image(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
  const canvas::PaintRequest request{canvas::ViewTransform(1, 1, {0, 0}), QRectF(0, 0, kWidth, kHeight)};
  int painted = 0;
  for (auto _ : state) {
    QPainter painter(&image);
    painted = canvas::DrawingPainter(drawing).Paint(painter, request);
  }
  // How many objects were painted.
  state.counters["painted"] = painted;
}
BENCHMARK(BM_Canvas_FreshPaint)->Apply(AtThreeSizes)->Unit(benchmark::kMillisecond);

void BM_QtPeer_ScenePaint(benchmark::State& state) {
  QGraphicsScene scene(0, 0, kWidth, kHeight);
  scene.setBackgroundBrush(Qt::white);
  AddSceneItems(scene, MixedObjects(static_cast<int>(state.range(0)), kWidth, kHeight));
  QImage image(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
  for (auto _ : state) {
    QPainter painter(&image);
    scene.render(&Antialiased(painter), QRectF(0, 0, kWidth, kHeight), QRectF(0, 0, kWidth, kHeight));
  }
}
BENCHMARK(BM_QtPeer_ScenePaint)->Apply(AtThreeSizes)->Unit(benchmark::kMillisecond);

// The scale of the page fitted anew at each step of a window resize, which
// shrinks the window to between half and all of its size: never the same
// twice, so that nothing painted at one step serves another.
double ResizeScale(std::int64_t step) { return 0.5 + 0.5 * std::fmod(double(step) * 0.6180339887498949, 1.0); }

QSize ClientAt(double scale) {
  return {static_cast<int>(std::ceil(kWidth * scale)), static_cast<int>(std::ceil(kHeight * scale))};
}

// A repaint of the whole view at each step of a window resize.
void BM_Canvas_ResizePaint(benchmark::State& state) {
  const canvas::Drawing drawing =
      DrawingOf(MixedObjects(static_cast<int>(state.range(0)), kWidth, kHeight), kWidth, kHeight);
  QImage image(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
  canvas::TiledPicture picture;
  std::int64_t step = 0;
  for (auto _ : state) {
    const double scale = ResizeScale(++step);
    const QRect client(QPoint(0, 0), ClientAt(scale));
    const canvas::PaintRequest request{canvas::ViewTransform(scale, scale, {0, 0}), QRectF(client)};
    QPainter painter(&image);
    if (!picture.Paint(painter, client, canvas::DrawingPainter(drawing), request)) {
      state.SkipWithError("the picture is not kept");
      break;
    }
  }
}
BENCHMARK(BM_Canvas_ResizePaint)->Apply(AtThreeSizes)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

void BM_QtPeer_ResizePaint(benchmark::State& state) {
  QGraphicsScene scene(0, 0, kWidth, kHeight);
  scene.setBackgroundBrush(Qt::white);
  AddSceneItems(scene, MixedObjects(static_cast<int>(state.range(0)), kWidth, kHeight));
  QImage image(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
  std::int64_t step = 0;
  for (auto _ : state) {
    const double scale = ResizeScale(++step);
    QPainter painter(&image);
    scene.render(&Antialiased(painter), QRectF(0, 0, kWidth * scale, kHeight * scale), QRectF(0, 0, kWidth, kHeight));
  }
}
BENCHMARK(BM_QtPeer_ResizePaint)->Apply(AtThreeSizes)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

// Points to hit test, the same for both.
std::vector<QPointF> QueryPoints(double width, double height) {
  std::mt19937 random(99);
  std::uniform_real_distribution<double> x(0, width);
  std::uniform_real_distribution<double> y(0, height);
  std::vector<QPointF> points(1024);
  for (QPointF& p : points) {
    p = QPointF(x(random), y(random));
  }
  return points;
}

// Many objects over a large page, a few deep at any point.
constexpr int kHitSide = 20000;

void BM_Canvas_HitTest(benchmark::State& state) {
  const canvas::Drawing drawing =
      DrawingOf(MixedObjects(static_cast<int>(state.range(0)), kHitSide, kHitSide), kHitSide, kHitSide);
  const std::vector<QPointF> points = QueryPoints(kHitSide, kHitSide);
  drawing.TopmostAt({0, 0}, 3, true);
  std::size_t next = 0;
  for (auto _ : state) {
    const QPointF& p = points[next++ % points.size()];
    benchmark::DoNotOptimize(drawing.TopmostAt({p.x(), p.y()}, 3, true));
  }
}
BENCHMARK(BM_Canvas_HitTest)->Apply(AtThreeSizes);

void BM_QtPeer_SceneItemAt(benchmark::State& state) {
  QGraphicsScene scene(0, 0, kHitSide, kHitSide);
  AddSceneItems(scene, MixedObjects(static_cast<int>(state.range(0)), kHitSide, kHitSide));
  const std::vector<QPointF> points = QueryPoints(kHitSide, kHitSide);
  scene.itemAt(QPointF(0, 0), QTransform());
  std::size_t next = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(scene.itemAt(points[next++ % points.size()], QTransform()));
  }
}
BENCHMARK(BM_QtPeer_SceneItemAt)->Apply(AtThreeSizes);

void BM_Canvas_SaveLoad(benchmark::State& state) {
  const canvas::Drawing drawing =
      DrawingOf(MixedObjects(static_cast<int>(state.range(0)), kHitSide, kHitSide), kHitSide, kHitSide);
  QTemporaryDir folder;
  const QString path = folder.filePath("drawing.mdd");
  canvas::ExportRequest request;
  request.type = canvas::PictureType::Drawing;
  for (auto _ : state) {
    std::string error;
    if (!canvas::SavePictureFile(drawing, request, path, error) || !canvas::LoadDrawingFile(path, error)) {
      state.SkipWithError(error.c_str());
      break;
    }
  }
}
BENCHMARK(BM_Canvas_SaveLoad)->Apply(AtThreeSizes)->Unit(benchmark::kMillisecond);

// Counts the events a control fires.
class CountingSink final : public ole::ComObject<CountingSink, ole::IEventSink> {
public:
  ole::HRESULT FireEvent(ole::DISPID, const ole::OLECHAR*, ole::DISPPARAMS*) override {
    ++fired;
    return ole::S_OK;
  }
  std::int64_t fired = 0;
};

// A control with the objects, shown in a window of the given size at one
// pixel a unit, firing every event into a counting sink, with the system
// settings, full-window dragging among them, in a folder of its own.
class ShownControl {
public:
  ShownControl(const std::vector<DrawingObject>& objects, QSize page, QSize window, bool fullWindowDrag = true) {
    qputenv("XDG_CONFIG_HOME", settings_.path().toUtf8());
    sys::SystemParametersInfo(sys::SPI_SETDRAGFULLWINDOWS, fullWindowDrag ? 1 : 0, nullptr, sys::SPIF_UPDATEINIFILE);
    canvas::CreateDrawingControl(ole::IID_IDispatch, dispatch_.ReceiveVoid());
    ole::ComPtr<ole::IEventSource> source;
    dispatch_->QueryInterface(ole::IID_IEventSource, source.ReceiveVoid());
    source->Advise(&sink_);
    for (const auto& [name, value] :
         {std::pair{"AutoScale", 0}, std::pair{"PicWidth", page.width()}, std::pair{"PicHeight", page.height()},
          std::pair{"EventMask", 51}, std::pair{"HotSpots", 1}}) {
      Put(name, value);
    }
    for (const DrawingObject& object : objects) {
      Control().Document().AddObject(object, false);
    }
    dispatch_->QueryInterface(ole::IID_IControlView, view_.ReceiveVoid());
    slot_.resize(window);
    view_->ShowView(&slot_);
    slot_.show();
    QCoreApplication::processEvents();
  }
  ~ShownControl() {
    view_->CloseView();
    ole::ComPtr<ole::IEventSource> source;
    dispatch_->QueryInterface(ole::IID_IEventSource, source.ReceiveVoid());
    source->Advise(nullptr);
  }

  canvas::DrawingControl& Control() { return *static_cast<canvas::DrawingControl*>(dispatch_.get()); }
  QWidget& View() { return *slot_.findChild<QWidget*>(); }
  std::int64_t Fired() const { return sink_.fired; }

  void Put(const char* name, std::int32_t value) {
    const std::u16string wide = ole::Utf16FromUtf8(name);
    const ole::OLECHAR* names[] = {wide.c_str()};
    ole::DISPID id = ole::DISPID_UNKNOWN;
    dispatch_->GetIDsOfNames(ole::IID_NULL, names, 1, ole::LOCALE_SYSTEM_DEFAULT, &id);
    ole::VARIANT argument = ole::MakeI4(value);
    ole::DISPID named = ole::DISPID_PROPERTYPUT;
    ole::DISPPARAMS params{&argument, &named, 1, 1};
    dispatch_->Invoke(id, ole::IID_NULL, ole::LOCALE_SYSTEM_DEFAULT, ole::DISPATCH_PROPERTYPUT, &params, nullptr,
                      nullptr, nullptr);
  }

  // One notch of the wheel over the middle of the view, away from the
  // person (up) or towards them (down).
  void Wheel(int notches, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    const QPointF at(View().width() / 2.0, View().height() / 2.0);
    QWheelEvent event(at, View().mapToGlobal(at), QPoint(), QPoint(0, 120 * notches), Qt::NoButton, modifiers,
                      Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(&View(), &event);
  }

  void Mouse(QEvent::Type type, QPointF at, Qt::MouseButtons held) {
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, at, View().mapToGlobal(at), button, held, Qt::NoModifier);
    QCoreApplication::sendEvent(&View(), &event);
  }

private:
  QTemporaryDir settings_;
  ole::ComPtr<ole::IDispatch> dispatch_;
  ole::ComPtr<ole::IControlView> view_;
  CountingSink sink_;
  QWidget slot_;
};

// Counts the paint events a widget receives.
class PaintCounter : public QObject {
  Q_OBJECT

public:
  explicit PaintCounter(QWidget& widget) { widget.installEventFilter(this); }
  std::int64_t count = 0;

protected:
  bool eventFilter(QObject*, QEvent* event) override {
    count += event->type() == QEvent::Paint ? 1 : 0;
    return false;
  }
};

// One mouse move from one hot spot straight onto another, among 100,000
// objects that all have hot-spot events and highlights: the lookup, the
// leave and enter events, and the repaint of the two highlights, which the
// event loop then carries out.
void BM_Canvas_HoverMove(benchmark::State& state) {
  std::vector<DrawingObject> objects = MixedObjects(static_cast<int>(state.range(0)), kHitSide, kHitSide);
  for (DrawingObject& object : objects) {
    object.hotSpot = canvas::kHotSpotEvents | canvas::kHotSpotHandCursor | canvas::kHotSpotHighlight;
  }
  ShownControl shown(objects, QSize(kHitSide, kHitSide), QSize(1200, 800));
  std::vector<QPointF> over;
  for (int y = 20; y < 800 && over.size() < 2; y += 7) {
    for (int x = 20; x < 1200 && over.size() < 2; x += 7) {
      const int number = shown.Control().Placement().ObjectAt({double(x), double(y)});
      if (number != 0 && (over.empty() || shown.Control().Placement().ObjectAt({over[0].x(), over[0].y()}) != number)) {
        over.emplace_back(x, y);
      }
    }
  }
  PaintCounter paints(shown.View());
  std::size_t next = 0;
  for (auto _ : state) {
    shown.Mouse(QEvent::MouseMove, over[next++ % 2], Qt::NoButton);
    QCoreApplication::processEvents();
  }
  state.counters["events"] = benchmark::Counter(double(shown.Fired()), benchmark::Counter::kAvgIterations);
  state.counters["paints"] = benchmark::Counter(double(paints.count), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_Canvas_HoverMove)->Arg(100000)->Unit(benchmark::kMicrosecond);

// Steps of a drag with the left button from `from`, each as the person
// sees it: the mouse move, then the repaint it causes, which the event loop
// carries out.
void DragSteps(benchmark::State& state, ShownControl& shown, QPointF from) {
  shown.Mouse(QEvent::MouseButtonPress, from, Qt::LeftButton);
  QCoreApplication::processEvents();
  PaintCounter paints(shown.View());
  std::size_t next = 0;
  for (auto _ : state) {
    shown.Mouse(QEvent::MouseMove, from + QPointF(10.0 + double(next++ % 2) * 10, 5), Qt::LeftButton);
    QCoreApplication::processEvents();
  }
  state.counters["paints"] = benchmark::Counter(double(paints.count), benchmark::Counter::kAvgIterations);
  shown.Mouse(QEvent::MouseButtonRelease, from, Qt::NoButton);
}

// Dragging a selection of 1,000 objects spread over the view, which shows
// the objects themselves moving when full-window dragging is on and their
// outlines when it is off.
void DragSelection(benchmark::State& state, bool fullWindowDrag) {
  std::vector<DrawingObject> objects = MixedObjects(static_cast<int>(state.range(0)), kWidth, kHeight);
  for (DrawingObject& object : objects) {
    object.selected = true;
  }
  ShownControl shown(objects, QSize(kWidth, kWidth), QSize(kWidth, kHeight), fullWindowDrag);
  shown.Put("EditMode", canvas::kEditSelectMoveResize);
  const Point centre =
      shown.Control().Document().GetDrawing().Object(shown.Control().Document().GetDrawing().Count()).box.Centre();
  DragSteps(state, shown, QPointF(centre.x, centre.y));
}

void BM_Canvas_DragMove(benchmark::State& state) { DragSelection(state, true); }
BENCHMARK(BM_Canvas_DragMove)->Arg(1000)->Unit(benchmark::kMillisecond);

void BM_Canvas_OutlineDragMove(benchmark::State& state) { DragSelection(state, false); }
BENCHMARK(BM_Canvas_OutlineDragMove)->Arg(1000)->Unit(benchmark::kMillisecond);

// Resizing the topmost of 1,000 objects by its lower right handle, shown
// live.
void BM_Canvas_ResizeDrag(benchmark::State& state) {
  std::vector<DrawingObject> objects = MixedObjects(static_cast<int>(state.range(0)), kWidth, kHeight);
  objects.back().selected = true;
  ShownControl shown(objects, QSize(kWidth, kWidth), QSize(kWidth, kHeight), true);
  shown.Put("EditMode", canvas::kEditSelectMoveResize);
  const Box frame = canvas::SelectionFrameOf(objects.back());
  DragSteps(state, shown, QPointF(frame.right, frame.bottom));
}
BENCHMARK(BM_Canvas_ResizeDrag)->Arg(1000)->Unit(benchmark::kMillisecond);

// Ctrl+wheel notches that zoom a page of the view's size in so far that
// it overflows the view both ways, and the scale they give.
constexpr int kZoomNotches = 3;
// What a notch zooms by.
constexpr double kZoomStep = 1.25;
const double kZoomedScale = std::pow(kZoomStep, kZoomNotches);

// The control with count mixed objects over a page of the view's size,
// zoomed in about the middle by the wheel.
class ZoomedControl : public ShownControl {
public:
  explicit ZoomedControl(int count)
      : ShownControl(MixedObjects(count, kWidth, kHeight), QSize(kWidth, kHeight), QSize(kWidth, kHeight)) {
    for (int notch = 0; notch < kZoomNotches; ++notch) {
      Wheel(1, Qt::ControlModifier);
    }
    QCoreApplication::processEvents();
    AwaitSharpPicture();
  }

  // How many rasters of the view the kept picture takes.
  double KeptRasters() {
    constexpr double kRasterBytes = double{kWidth} * kHeight * 4;
    return double(static_cast<const canvas::DrawingView&>(View()).KeptPictureBytes()) / kRasterBytes;
  }

  // Runs the event loop until the picture that a zoom showed scaled is
  // painted sharp in the background and shown.
  void AwaitSharpPicture() {
    const auto& view = static_cast<const canvas::DrawingView&>(View());
    while (view.ShowsScaledPicture()) {
      QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    QCoreApplication::processEvents();
  }
};

// The same scene in a QGraphicsView of the same size, zoomed as far about
// the middle, smoothed as the control paints.
class PeerView {
public:
  explicit PeerView(int count) : scene_(0, 0, kWidth, kHeight), view_(&scene_) {
    scene_.setBackgroundBrush(Qt::white);
    AddSceneItems(scene_, MixedObjects(count, kWidth, kHeight));
    view_.setFrameShape(QFrame::NoFrame);
    view_.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    view_.resize(kWidth, kHeight);
    view_.setTransform(QTransform::fromScale(kZoomedScale, kZoomedScale));
    view_.show();
    view_.centerOn(scene_.sceneRect().center());
    QCoreApplication::processEvents();
  }

  QGraphicsView& View() { return view_; }
  QWidget& Viewport() { return *view_.viewport(); }

  void Wheel(int notches, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    const QPointF at(Viewport().width() / 2.0, Viewport().height() / 2.0);
    QWheelEvent event(at, Viewport().mapToGlobal(at), QPoint(), QPoint(0, 120 * notches), Qt::NoButton, modifiers,
                      Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(&Viewport(), &event);
  }

private:
  QGraphicsScene scene_;
  QGraphicsView view_;
};

// The vertical scroll bar of a view.
QScrollBar& VerticalBar(QWidget& view) {
  for (QScrollBar* bar : view.findChildren<QScrollBar*>()) {
    if (bar->orientation() == Qt::Vertical) {
      return *bar;
    }
  }
  std::abort();
}

// Notches of the wheel over the middle of a view, down and up in turn so
// that every one scrolls, each from the wheel event until the view has
// painted what it shows then; how far a notch scrolled, in pixels.
template <class Shown>
void ScrollSteps(benchmark::State& state, Shown& shown, QWidget& painted, QScrollBar& bar) {
  // The zoom left the view between whole pixels of the scroll bar, where
  // the first notch takes it.
  shown.Wheel(1);
  QCoreApplication::processEvents();
  PaintCounter paints(painted);
  int notches = -1;
  int scrolled = 0;
  for (auto _ : state) {
    const int before = bar.value();
    shown.Wheel(notches);
    QCoreApplication::processEvents();
    scrolled = std::abs(bar.value() - before);
    notches = -notches;
  }
  state.counters["paints"] = benchmark::Counter(double(paints.count), benchmark::Counter::kAvgIterations);
  state.counters["pixels"] = scrolled;
}

void BM_View_ScrollStep(benchmark::State& state) {
  ZoomedControl shown(static_cast<int>(state.range(0)));
  ScrollSteps(state, shown, shown.View(), VerticalBar(shown.View()));
}
BENCHMARK(BM_View_ScrollStep)->Apply(AtThreeSizes)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

void BM_QtPeer_ViewScrollStep(benchmark::State& state) {
  PeerView peer(static_cast<int>(state.range(0)));
  ScrollSteps(state, peer, peer.Viewport(), *peer.View().verticalScrollBar());
}
BENCHMARK(BM_QtPeer_ViewScrollStep)->Apply(AtThreeSizes)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

// Ctrl+wheel notches about the middle of the view, in and out in turn, each
// from a sharp picture until the view has painted its first frame at the
// new scale, which shows the kept picture scaled. The view paints it as the
// event loop would next, before the sharp picture's lookups, which follow.
void BM_View_ZoomFirstFrame(benchmark::State& state) {
  ZoomedControl shown(static_cast<int>(state.range(0)));
  PaintCounter paints(shown.View());
  int notches = 1;
  for (auto _ : state) {
    shown.Wheel(notches, Qt::ControlModifier);
    shown.View().repaint();
    state.PauseTiming();
    shown.AwaitSharpPicture();
    notches = -notches;
    state.ResumeTiming();
  }
  state.counters["paints"] = benchmark::Counter(double(paints.count), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_View_ZoomFirstFrame)->Apply(AtThreeSizes)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

// The same notches, each until the sharp picture is painted and shown.
// The kept picture's memory is counted while the sharp one is painted and
// once it is shown.
void BM_View_ZoomSharp(benchmark::State& state) {
  ZoomedControl shown(static_cast<int>(state.range(0)));
  int notches = 1;
  double painting = 0;
  for (auto _ : state) {
    shown.Wheel(notches, Qt::ControlModifier);
    QCoreApplication::processEvents();
    painting = std::max(painting, shown.KeptRasters());
    shown.AwaitSharpPicture();
    notches = -notches;
  }
  state.counters["rasters_painting"] = painting;
  state.counters["rasters_shown"] = shown.KeptRasters();
}
BENCHMARK(BM_View_ZoomSharp)->Apply(AtThreeSizes)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

// The peer scaled by a notch's factor, in and out in turn, and repainted.
void BM_QtPeer_ViewZoomStep(benchmark::State& state) {
  PeerView peer(static_cast<int>(state.range(0)));
  bool in = true;
  for (auto _ : state) {
    const double factor = in ? kZoomStep : 1 / kZoomStep;
    peer.View().scale(factor, factor);
    QCoreApplication::processEvents();
    in = !in;
  }
}
BENCHMARK(BM_QtPeer_ViewZoomStep)->Apply(AtThreeSizes)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

} // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
  }
  QApplication application(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

#include "CanvasBenchmark.moc"
