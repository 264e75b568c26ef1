#include "platform/window/FontsReadAhead.h"

#include <QFontDatabase>
#include <QStringList>

#include <fontconfig/fontconfig.h>

#include <mutex>

namespace window {

FontsReadAhead::FontsReadAhead() : reader_([this] { Read(); }) {}

FontsReadAhead::~FontsReadAhead() {
  Next waiting = Next::Wait;
  if (next_.compare_exchange_strong(waiting, Next::Stop)) {
    next_.notify_one();
  }
}

void FontsReadAhead::ApplicationMade() {
  next_ = Next::ReadIntoQt;
  next_.notify_one();
}

// Qt's font database takes fontconfig's current configuration, the one read
// here, and asking it for the families fills the whole database.
void FontsReadAhead::Read() {
  ReadFontConfiguration();
  next_.wait(Next::Wait);
  if (next_ == Next::ReadIntoQt) {
    QFontDatabase::families();
  }
}

void ReadFontConfiguration() {
  static std::once_flag read;
  std::call_once(read, [] { FcInit(); });
}

} // namespace window
