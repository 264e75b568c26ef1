#include "platform/window/Window.h"

#include "platform/container/ControlSlot.h"
#include "platform/ole/ClassRegistry.h"
#include "platform/ole/ComPtr.h"
#include "platform/window/FontsReadAhead.h"
#include "platform/window/MenuSeparatorAction.h"
#include "platform/window/ProgramFolders.h"
#include "platform/window/ThreadMailbox.h"

#include <QAction>
#include <QBuffer>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFileInfo>
#include <QFont>
#include <QIcon>
#include <QIconEngine>
#include <QImageReader>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QVBoxLayout>

#include <optional>
#include <utility>

namespace window {

namespace {

QString Text(const std::string& text) { return QString::fromStdString(text); }

QFont FontOf(const FontDescription& font) {
  return QFont(Text(font.family), font.pointSize, static_cast<QFont::Weight>(font.weight));
}

// What a window's icons and OLE controls load as they are made, loaded
// ahead: Qt's image format plugins, every one of which, with its libraries,
// the first image read by its format loads to ask whether it reads it, and
// the registered component libraries. Making the window spends its time on
// fonts meanwhile. Qt's image readers and the class registry let a thread
// that asks for their part wait until it is there.
void LoadWhatPicturesAndControlsLoad() {
  // Asking whether an empty device holds a PNG image: PNG is read by Qt
  // itself, so every plugin is asked first, and none can say yes.
  QBuffer nothing;
  nothing.open(QIODevice::ReadOnly);
  QImageReader(&nothing, "png").canRead();
  ole::ClassRegistry::Instance().LoadLibraries();
}

// A window's units are the first font that it asks Qt for. The font
// configuration, which the program's start may still be reading ahead, is
// waited for first: Qt would otherwise read it again beside the reader.
DialogUnits UnitsOf(const FontDescription& font) {
  ReadFontConfiguration();
  return DialogUnits(FontOf(font));
}

QString IconPath(const std::string& file) {
  const std::filesystem::path path(file);
  return QString::fromStdString((path.is_absolute() ? path : DataFolder() / path).string());
}

QIcon IconFromFile(const std::string& file) { return QIcon(IconPath(file)); }

// A window's icon, read from its file only once something asks for its
// pictures: reading it loads Qt's icon engine for the file's format and
// parses the file, a millisecond or so of a start. A platform that puts
// the icon on the window as it makes the window asks at once; one that
// shows windows without it leaves the work until after the first frame.
class IconReadWhenAsked final : public QIconEngine {
public:
  explicit IconReadWhenAsked(QString path) : path_(std::move(path)) {}

  void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
    Icon().paint(painter, rect, Qt::AlignCenter, mode, state);
  }
  QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
    return Icon().actualSize(size, mode, state);
  }
  // A pixmap of just the size asked for, whatever the screen's pixel
  // ratio: the icon has scaled the size to the screen's pixels before it
  // asks.
  QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
    return Icon().pixmap(size, 1.0, mode, state);
  }
  QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override {
    return Icon().availableSizes(mode, state);
  }
  // Whether there is an icon at all is told by the file alone, which
  // setting the icon asks.
  bool isNull() override { return !QFileInfo(path_).isFile(); }
  QString key() const override { return QStringLiteral("IconReadWhenAsked"); }
  QIconEngine* clone() const override { return new IconReadWhenAsked(path_); }

private:
  const QIcon& Icon() {
    if (!icon_) {
      icon_ = QIcon(path_);
    }
    return *icon_;
  }

  QString path_;
  std::optional<QIcon> icon_;
};

} // namespace

// The top-level widget. While a window manager runs the window, a close
// request is the manager's to handle; the close box only asks.
class Window::Frame : public QMainWindow {
  Q_OBJECT

public:
  explicit Frame(Window& window) : window_(window) {}

protected:
  void closeEvent(QCloseEvent* event) override {
    if (window_.manager_ == nullptr) {
      QMainWindow::closeEvent(event);
      return;
    }
    event->ignore();
    window_.RequestClose();
  }

  void changeEvent(QEvent* event) override {
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) {
      window_.Activate();
    }
    QMainWindow::changeEvent(event);
  }

private:
  Window& window_;
};

Window::Window(WindowDescription description)
    : description_(std::move(description)), loader_(LoadWhatPicturesAndControlsLoad),
      frame_(std::make_unique<Frame>(*this)), units_(UnitsOf(description_.font)) {
  frame_->setWindowTitle(Text(description_.caption));
  if (!description_.icon.empty()) {
    frame_->setWindowIcon(QIcon(new IconReadWhenAsked(IconPath(description_.icon))));
  }
  clientArea_ = new QWidget;
  clientArea_->setFont(FontOf(description_.font));
  frame_->setCentralWidget(clientArea_);
  clientHandle_ = sys::RegisterWindowHandle(clientArea_);

  BuildMenus();
  BuildControls();

  const QSize client = units_.ToPixels(description_.width, description_.height);
  frame_->resize(client.width(), client.height() + frame_->menuBar()->sizeHint().height());
  if (description_.position) {
    frame_->move(units_.ToPixelsX(description_.position->x), units_.ToPixelsY(description_.position->y));
  }
}

Window::~Window() {
  for (const ControlDescription& control : description_.controls) {
    if (control.kind == ControlKind::OleControl) {
      if (container::ControlSlot* slot = Slot(control.number)) {
        slot->Deactivate();
      }
    }
  }
  sys::UnregisterWindowHandle(clientHandle_);
}

// Menus and their entries go into the menu that their menu number names,
// or into the menu bar when it names none declared before them. A declared
// separator is always shown, also first or last in its menu or next to
// another one.
void Window::BuildMenus() {
  std::map<std::int16_t, QWidget*> menus;
  for (const ControlDescription& control : description_.controls) {
    const auto holder = menus.find(control.menu);
    QWidget* parent = holder == menus.end() ? frame_->menuBar() : holder->second;
    QAction* action = nullptr;
    switch (control.kind) {
    case ControlKind::Menu: {
      auto* menu = new QMenu(Text(control.text), frame_.get());
      menu->setSeparatorsCollapsible(false);
      menus[control.number] = menu;
      action = menu->menuAction();
      break;
    }
    case ControlKind::MenuItem:
      action = new QAction(Text(control.text), frame_.get());
      QObject::connect(action, &QAction::triggered, frame_.get(), Chooser(control));
      break;
    case ControlKind::MenuSeparator:
      action = new MenuSeparatorAction(frame_.get());
      break;
    default:
      continue;
    }
    parent->addAction(action);
    if (control.number != 0) {
      actions_[control.number] = action;
    }
  }
}

void Window::BuildControls() {
  for (const ControlDescription& control : description_.controls) {
    QWidget* widget = nullptr;
    switch (control.kind) {
    case ControlKind::OleControl: {
      widget = new QWidget(clientArea_);
      (new QVBoxLayout(widget))->setContentsMargins(0, 0, 0, 0);
      AddSlot(control.number);
      break;
    }
    case ControlKind::CheckBox: {
      auto* box = new QCheckBox(Text(control.text), clientArea_);
      box->setChecked(control.value != nullptr && *control.value != 0);
      // Every change of the tick is a choice: a click, the space bar, and a
      // screen reader's toggle action, which changes the tick with no click.
      QObject::connect(box, &QCheckBox::toggled, box, Chooser(control));
      widget = box;
      break;
    }
    case ControlKind::PushButton: {
      auto* button = new QPushButton(Text(control.text), clientArea_);
      if (!control.icon.empty()) {
        button->setIcon(IconFromFile(control.icon));
      }
      QObject::connect(button, &QPushButton::clicked, button, Chooser(control));
      widget = button;
      break;
    }
    default:
      continue;
    }
    widget->setGeometry(units_.ToPixels(control.rect, widget->sizeHint()));
    controls_[control.number] = widget;
  }
}

std::function<void()> Window::Chooser(const ControlDescription& control) {
  return [this, number = control.number, action = control.action] { Choose(number, action); };
}

void Window::Choose(std::int16_t number, StandardAction action) {
  if (action == StandardAction::CloseWindow) {
    RequestClose();
  } else if (manager_ != nullptr) {
    ThreadMailbox::Current().Push({EVENT_Accepted, number, manager_});
  }
}

void Window::RequestClose() {
  if (manager_ == nullptr) {
    frame_->close();
    return;
  }
  ThreadMailbox::Current().Push({EVENT_CloseWindow, 0, manager_});
}

void Window::CopyStatesToValues() {
  for (const ControlDescription& control : description_.controls) {
    if (control.kind == ControlKind::CheckBox && control.value != nullptr) {
      if (const auto* box = qobject_cast<QCheckBox*>(ControlWidget(control.number))) {
        *control.value = box->isChecked() ? 1 : 0;
      }
    }
  }
}

void Window::Show(std::int16_t firstControl) {
  frame_->show();
  frame_->raise();
  frame_->activateWindow();
  if (QWidget* first = ControlWidget(firstControl)) {
    first->setFocus(Qt::OtherFocusReason);
  }
  Activate();
}

void Window::Hide() { frame_->hide(); }

QWidget* Window::Widget() const { return frame_.get(); }

QWidget* Window::ControlWidget(std::int16_t number) const {
  const auto found = controls_.find(number);
  return found == controls_.end() ? nullptr : found->second.data();
}

QAction* Window::MenuAction(std::int16_t number) const {
  const auto found = actions_.find(number);
  return found == actions_.end() ? nullptr : found->second.data();
}

void Window::ControlCreated(container::ControlSlot& slot) {
  QWidget* place = ControlWidget(slot.ControlNumber());
  const ole::ComPtr<ole::IControlView> view = slot.View();
  if (place == nullptr || !view) {
    return;
  }
  QWidget* shown = view->ShowView(place);
  if (shown != nullptr && place->layout()->indexOf(shown) < 0) {
    place->layout()->addWidget(shown);
  }
}

void Window::ControlDeactivating(container::ControlSlot& slot) {
  if (const ole::ComPtr<ole::IControlView> view = slot.View()) {
    view->CloseView();
  }
}

} // namespace window

#include "Window.moc"
