#pragma once

class QPainter;
class QPainterPath;

namespace canvas {

// A solid line of round caps and joins, painted on the raster engine as
// what it is: every point within half the line's width of the outline, the
// union of a capsule round each straight piece. Each pixel is covered as far
// as its centre lies inside the capsule nearest to it, so where pieces meet
// their edges are not painted twice, and no outline of the whole line has to
// be built and scan converted, which is most of what the engine's stroke of
// a wide line costs.
class CapsuleStroke {
public:
  // Whether the painter's pen and device are ones this stroke paints: an
  // opaque, solid pen of round caps and joins, wider than a device pixel,
  // which stays round on the device, painted over antialiased on the raster
  // engine.
  static bool Takes(const QPainter& painter);
  // Whether, taken, the painter's pen covers wholly every pixel within a
  // pixel of the path: what is under it there, as the antialiased edge of
  // a fill, never shows.
  static bool CoversEdge(const QPainter& painter);
  // Strokes the path, given in the painter's world units, with the
  // painter's pen. False, having painted nothing, where it does not take the
  // painter or the line would cover too many pixels to hold at once.
  static bool Paint(QPainter& painter, const QPainterPath& path);
};

} // namespace canvas
