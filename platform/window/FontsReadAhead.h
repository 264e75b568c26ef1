#pragma once

#include <thread>

namespace window {

// Reads the desktop's fonts into Qt's font database on a helper thread, from
// construction on, while the program does work of its own before its window
// needs a font: reading them is a good part of a start, and the window's
// first font then waits only for what is left of it. Qt's font database
// serves every thread, one at a time. Construct it once the application
// object exists; it waits for the helper as it goes.
class FontsReadAhead {
public:
  FontsReadAhead();
  ~FontsReadAhead();
  FontsReadAhead(const FontsReadAhead&) = delete;
  FontsReadAhead& operator=(const FontsReadAhead&) = delete;

private:
  std::thread reader_;
};

} // namespace window
