/*
 * Keeps the process's message presenter in one atomic pointer, and falls back to a writer to
 * standard error while none is installed. ShowMessage builds each request with the active window
 * as its owner and hands it to whichever presenter is current. ScopedMessagePresenter swaps one
 * presenter in and puts the earlier one back.
 */
#include "platform/container/MessagePresenter.h"

#include "platform/container/ContainerWindow.h"

#include <atomic>
#include <cstdio>

namespace container {

namespace {

// Without a window system to show boxes on, the message still reaches the
// person who started the program.
class StandardErrorPresenter : public MessagePresenter {
public:
  void Present(const MessageRequest& request) override {
    std::fprintf(stderr, "%s: %s\n", request.caption.c_str(), request.text.c_str());
  }
};

StandardErrorPresenter& DefaultPresenter() {
  static StandardErrorPresenter presenter;
  return presenter;
}

std::atomic<MessagePresenter*> installed{nullptr};

} // namespace

void SetMessagePresenter(MessagePresenter* presenter) { installed.store(presenter); }

MessagePresenter& CurrentMessagePresenter() {
  MessagePresenter* presenter = installed.load();
  return presenter != nullptr ? *presenter : DefaultPresenter();
}

void ShowMessage(std::string_view text, std::string_view caption, MessageIcon icon) {
  CurrentMessagePresenter().Present({std::string(caption), std::string(text), icon, ContainerWindow::ActiveWindow()});
}

// The destructor restores exactly what this scope replaced, so nested scopes must end in reverse
// order.
ScopedMessagePresenter::ScopedMessagePresenter(MessagePresenter& presenter)
    : previous_(installed.exchange(&presenter)) {}

ScopedMessagePresenter::~ScopedMessagePresenter() { installed.store(previous_); }

} // namespace container
