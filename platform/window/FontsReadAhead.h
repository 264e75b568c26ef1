#pragma once

#include <atomic>
#include <thread>

namespace window {

// Reads the desktop's fonts on a helper thread, from construction on, while
// the program does work of its own before its window needs a font: reading
// them is a good part of a start, and the window's first font then waits
// only for what is left of it.
//
// The helper first reads fontconfig's configuration, its files and caches,
// which is most of the reading and needs no application object: a program
// starts it before it makes one, while the application object is made. Once
// told that the application object exists, the helper reads the fonts into
// Qt's font database, which serves every thread, one at a time. The helper
// starts on another core than the thread that makes it, which has its own
// work to go on with. The object waits for the helper as it goes, so it must
// go before the application object does.
class FontsReadAhead {
public:
  FontsReadAhead();
  ~FontsReadAhead();
  FontsReadAhead(const FontsReadAhead&) = delete;
  FontsReadAhead& operator=(const FontsReadAhead&) = delete;

  // The application object exists: the helper goes on into Qt's database.
  void ApplicationMade();

private:
  enum class Next { Wait, ReadIntoQt, Stop };

  void Read();

  // Set once the maker has kept the helper off the maker's own core, after
  // which the helper may go to any core.
  std::atomic<bool> placed_{false};
  std::atomic<Next> next_{Next::Wait};
  std::jthread reader_;
};

// Reads fontconfig's configuration, once a process: a thread that asks
// while another reads waits for it. Qt's font database reads it itself,
// beside any other thread, when it is first asked for a font before the
// configuration has been read: a window's thread calls this first.
void ReadFontConfiguration();

} // namespace window
