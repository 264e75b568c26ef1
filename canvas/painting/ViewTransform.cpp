#include "canvas/painting/ViewTransform.h"

#include <algorithm>

namespace canvas {

namespace {

// Where the client area starts on one axis, in logical units: a page
// smaller than the client area stands centred in it; a larger one shows
// from the scroll offset, kept within the page so that no scroll shows
// more desk than page.
double AxisOrigin(double pageStart, double pageLength, double offset, double clientPixels, double scale) {
  const double shownLength = clientPixels / scale;
  if (shownLength >= pageLength) {
    return pageStart - (shownLength - pageLength) / 2;
  }
  return pageStart + std::clamp(offset, 0.0, pageLength - shownLength);
}

} // namespace

ViewTransform ViewTransform::ForView(const PictureSettings& picture, double clientWidth, double clientHeight) {
  return ForView(picture, QSizeF(clientWidth, clientHeight), QSizeF(clientWidth, clientHeight));
}

ViewTransform ViewTransform::ForView(const PictureSettings& picture, QSizeF client, QSizeF fitting) {
  const double width = picture.picWidth;
  const double height = picture.picHeight;
  double scaleX = 1;
  double scaleY = 1;
  if (picture.autoScale) {
    const double fit = std::min(fitting.width() / width, fitting.height() / height);
    scaleX = scaleY = fit > 0 ? fit : 1;
  } else {
    scaleX = picture.picXSize > 0 ? picture.picXSize / width : 1;
    scaleY = picture.picYSize > 0 ? picture.picYSize / height : 1;
  }
  scaleX *= picture.zoom;
  scaleY *= picture.zoom;
  return ViewTransform(scaleX, scaleY,
                       {AxisOrigin(picture.picLeft, width, picture.picXOfs, client.width(), scaleX),
                        AxisOrigin(picture.picTop, height, picture.picYOfs, client.height(), scaleY)});
}

QSizeF ViewTransform::ScrollLimits(const PictureSettings& picture, QSizeF client) const {
  return {std::max(0.0, picture.picWidth - client.width() / scaleX_),
          std::max(0.0, picture.picHeight - client.height() / scaleY_)};
}

std::optional<QPoint> WholePixelMove(double x, double y) {
  // Also keeps the conversion to int defined.
  constexpr double kFar = 1e9;
  constexpr double kTolerance = 1e-6;
  const double wholeX = std::round(x);
  const double wholeY = std::round(y);
  if (!(std::abs(x) < kFar && std::abs(y) < kFar) || std::abs(x - wholeX) > kTolerance ||
      std::abs(y - wholeY) > kTolerance) {
    return std::nullopt;
  }
  return QPoint(static_cast<int>(wholeX), static_cast<int>(wholeY));
}

} // namespace canvas
