#include "platform/window/FontsReadAhead.h"

#include <QFontDatabase>
#include <QStringList>

namespace window {

// Asking for the families fills the whole database.
FontsReadAhead::FontsReadAhead() : reader_([] { QFontDatabase::families(); }) {}

FontsReadAhead::~FontsReadAhead() { reader_.join(); }

} // namespace window
