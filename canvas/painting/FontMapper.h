#pragma once

#include <QString>

namespace canvas {

// Which installed family stands for a family name that text asks for, as
// the desktop's font configuration (fontconfig) chooses it for upright
// text. A family that Qt's font database has stands for itself.
//
// Qt, asked for a family it does not have, sorts every font of the
// configuration to list the families to fall back on, and takes the first
// it has: a millisecond or more at the first use of each name. The
// configuration's one best match is the first of that list and costs a
// fraction of it. Where the best match is not a family Qt has, the name
// stands for itself and Qt falls back as it would. Each name is looked up
// once per process; safe to call from any thread once the application
// object exists.
class FontMapper {
public:
  static QString InstalledFamily(const QString& family);
};

} // namespace canvas
