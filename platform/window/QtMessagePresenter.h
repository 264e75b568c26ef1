#pragma once

#include "platform/container/MessagePresenter.h"

namespace window {

// Shows the container's and the platform's boxes as Qt message boxes with
// an OK button, modal to their owner window. The real program installs one
// at start-up (container::SetMessagePresenter).
class QtMessagePresenter : public container::MessagePresenter {
public:
  void Present(const container::MessageRequest& request) override;
};

} // namespace window
