/*
 * Queues window events for the current thread and hands them to the innermost running window
 * manager. Another thread reaches a thread by its number: the Receiver registered under that
 * number in a process-wide map has a Qt event posted to it. Qt then delivers it in the receiving
 * thread, where it is pushed into that thread's mailbox. Managers call Enter and Leave around
 * their loops, and Push tries delivery at once.
 */
#include "platform/window/ThreadMailbox.h"

#include "platform/window/WindowManager.h"

#include <QCoreApplication>
#include <QEvent>
#include <QObject>

#include <algorithm>
#include <map>
#include <mutex>

namespace window {

namespace {

// Registered once, at static initialisation, so every posted event carries the same type id.
const QEvent::Type kPostedEventType = static_cast<QEvent::Type>(QEvent::registerEventType());

class PostedEvent : public QEvent {
public:
  PostedEvent(std::int32_t eventCode, std::int16_t controlNumber)
      : QEvent(kPostedEventType), code(eventCode), control(controlNumber) {}
  const std::int32_t code;
  const std::int16_t control;
};

} // namespace

// Lives in the mailbox's thread and receives what other threads post
// there through Qt's own thread-safe, order-keeping event queue.
class ThreadMailbox::Receiver : public QObject {
  Q_OBJECT

public:
  explicit Receiver(ThreadMailbox& mailbox) : mailbox_(mailbox) {
    std::lock_guard lock(RegistryMutex());
    // Numbers count up from 1, and the same lock guards the counter and the map.
    number_ = ++LastNumber();
    Registry().emplace(number_, this);
  }

  ~Receiver() override {
    std::lock_guard lock(RegistryMutex());
    Registry().erase(number_);
  }

  std::int32_t Number() const { return number_; }

  static bool Post(std::int32_t thread, std::int32_t code, std::int16_t control) {
    std::lock_guard lock(RegistryMutex());
    const auto found = Registry().find(thread);
    if (found == Registry().end()) {
      return false;
    }
    // Posting under the lock means the receiver cannot finish its destructor, which takes the same
    // lock, between lookup and post; Qt owns the event from here.
    QCoreApplication::postEvent(found->second, new PostedEvent(code, control));
    return true;
  }

protected:
  void customEvent(QEvent* event) override {
    if (event->type() == kPostedEventType) {
      const auto* posted = static_cast<PostedEvent*>(event);
      // With no target, the event goes to whichever of this thread's managers is innermost when it
      // is delivered.
      mailbox_.Push({posted->code, posted->control, nullptr});
    }
  }

private:
  static std::mutex& RegistryMutex() {
    static std::mutex mutex;
    return mutex;
  }
  static std::map<std::int32_t, Receiver*>& Registry() {
    static std::map<std::int32_t, Receiver*> registry;
    return registry;
  }
  static std::int32_t& LastNumber() {
    static std::int32_t last = 0;
    return last;
  }

  ThreadMailbox& mailbox_;
  std::int32_t number_ = 0;
};

ThreadMailbox::ThreadMailbox() : receiver_(std::make_unique<Receiver>(*this)) {}

ThreadMailbox::~ThreadMailbox() = default;

ThreadMailbox& ThreadMailbox::Current() {
  // One mailbox per thread, made on first use and destroyed as the thread ends, which takes its
  // Receiver out of the registry.
  thread_local const std::unique_ptr<ThreadMailbox> mailbox(new ThreadMailbox);
  return *mailbox;
}

void ThreadMailbox::Push(const WindowEvent& event) {
  inbox_.push_back(event);
  Deliver();
}

void ThreadMailbox::Enter(WindowManager& manager) { running_.push_back(&manager); }

void ThreadMailbox::Leave(WindowManager& manager) {
  std::erase(running_, &manager);
  const bool lastLoop = running_.empty();
  // Untargeted events are dropped only with the last loop, so an inner manager's leaving keeps
  // them for the manager below.
  std::erase_if(inbox_, [&](const WindowEvent& event) {
    return event.target == &manager || (lastLoop && event.target == nullptr);
  });
}

// Unlike Leave, this keeps untargeted events even when no loop remains.
void ThreadMailbox::Forget(WindowManager& manager) {
  std::erase(running_, &manager);
  std::erase_if(inbox_, [&](const WindowEvent& event) { return event.target == &manager; });
}

void ThreadMailbox::Deliver() {
  // Only the innermost manager is served. An event aimed at an outer manager stays queued, while
  // later events the top one may take pass it.
  while (!running_.empty()) {
    WindowManager& top = *running_.back();
    if (!top.ReadyForEvent()) {
      return;
    }
    const auto next = std::find_if(inbox_.begin(), inbox_.end(), [&](const WindowEvent& event) {
      return event.target == nullptr || event.target == &top;
    });
    if (next == inbox_.end()) {
      return;
    }
    // Copied and erased before dispatching, so a Dispatch that comes back into Push or Deliver no
    // longer finds this event in inbox_.
    const WindowEvent event = *next;
    inbox_.erase(next);
    top.Dispatch(event);
  }
}

bool ThreadMailbox::Post(std::int32_t thread, std::int32_t code, std::int16_t control) {
  return Receiver::Post(thread, code, control);
}

std::int32_t ThreadMailbox::ThreadNumber() const { return receiver_->Number(); }

std::int32_t CurrentThreadNumber() { return ThreadMailbox::Current().ThreadNumber(); }

// False when no mailbox is registered under that number, for instance once its thread has ended.
bool PostEvent(std::int32_t event, std::int16_t control, std::int32_t thread) {
  return ThreadMailbox::Post(thread, event, control);
}

} // namespace window

#include "ThreadMailbox.moc"
