#pragma once

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QRect>
#include <QString>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace canvas::driver {

// Blending one layer of a picture onto another rounds differently from
// painting onto the picture at once: a channel may come out this much
// apart.
inline constexpr int kBlendRounding = 3;

// Qt's font engines belong to a thread, and each places glyphs on a grid of
// fractions of a pixel that its own history settles: text that two threads
// paint at one place may come out this much apart along the glyphs' edges.
// A picture painted in tiles over the cores is compared with this.
inline constexpr int kThreadedTextRounding = 12;

// How far apart, in any channel, two renderers' pictures of one drawing may
// be once both are smoothed and each pixel may match one a pixel away (see
// PicturesLookAlike). Antialiased edges and glyphs that a renderer hints
// or places half a pixel away stay within it; a missing fill, text or
// object, a wrong colour and an object two pixels away do not.
inline constexpr int kRendererTolerance = 64;

// The colour that a widget's grabbed picture shows at one of the widget's
// pixels: on a screen of more pixels than one a unit, that of the device
// pixel in its middle.
inline QColor ColourAt(const QImage& picture, QPoint widgetPixel) {
  const double ratio = picture.devicePixelRatio();
  return picture.pixelColor(static_cast<int>((widgetPixel.x() + 0.5) * ratio),
                            static_cast<int>((widgetPixel.y() + 0.5) * ratio));
}

// The device pixels of a widget's grabbed picture that lie wholly within a
// rectangle of the widget's pixels.
inline QRect DevicePixelsWithin(const QImage& picture, const QRect& widgetPixels) {
  const double ratio = picture.devicePixelRatio();
  const QPoint from(static_cast<int>(std::ceil(widgetPixels.left() * ratio)),
                    static_cast<int>(std::ceil(widgetPixels.top() * ratio)));
  const QPoint to(static_cast<int>(std::floor((widgetPixels.right() + 1) * ratio)) - 1,
                  static_cast<int>(std::floor((widgetPixels.bottom() + 1) * ratio)) - 1);
  return QRect(from, to).intersected(picture.rect());
}

// The picture as it shows on white paper.
inline QImage OnWhite(const QImage& picture) {
  QImage paper(picture.size(), QImage::Format_RGB32);
  paper.fill(Qt::white);
  QPainter painter(&paper);
  painter.drawImage(0, 0, picture);
  return paper;
}

namespace detail {

inline int ChannelDistance(QRgb p, QRgb q) {
  return std::max({std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)), std::abs(qBlue(p) - qBlue(q)),
                   std::abs(qAlpha(p) - qAlpha(q))});
}

inline QRgb Pixel(const QImage& image, int x, int y) {
  return reinterpret_cast<const QRgb*>(image.constScanLine(y))[x];
}

// Where two pictures of one size differ by more than a tolerance, by a
// distance given for each pixel.
struct Differences {
  int count = 0;
  QPoint first;
  QRect spread;

  template <class Distance>
  static Differences Between(QSize size, int tolerance, Distance distance) {
    Differences found;
    for (int y = 0; y < size.height(); ++y) {
      for (int x = 0; x < size.width(); ++x) {
        if (distance(x, y) > tolerance) {
          if (found.count++ == 0) {
            found.first = QPoint(x, y);
          }
          found.spread |= QRect(x, y, 1, 1);
        }
      }
    }
    return found;
  }
};

inline std::string Hex(QRgb colour) { return QString::number(colour, 16).toStdString(); }

inline testing::AssertionResult SizesDiffer(const QImage& a, const char* aName, const QImage& b, const char* bName) {
  return testing::AssertionFailure() << "sizes differ: " << a.width() << "x" << a.height() << " " << aName << ", "
                                     << b.width() << "x" << b.height() << " " << bName;
}

// Each pixel the mean of the 3 x 3 pixels around it (the edge repeated).
inline QImage Smoothed(const QImage& picture) {
  QImage smooth(picture.size(), QImage::Format_RGB32);
  const int width = picture.width();
  const int height = picture.height();
  for (int y = 0; y < height; ++y) {
    auto* row = reinterpret_cast<QRgb*>(smooth.scanLine(y));
    for (int x = 0; x < width; ++x) {
      int red = 0;
      int green = 0;
      int blue = 0;
      for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
          const QRgb p = Pixel(picture, std::clamp(x + dx, 0, width - 1), std::clamp(y + dy, 0, height - 1));
          red += qRed(p);
          green += qGreen(p);
          blue += qBlue(p);
        }
      }
      row[x] = qRgb(red / 9, green / 9, blue / 9);
    }
  }
  return smooth;
}

// How far the pixel of one picture lies from the nearest match among the
// 3 x 3 pixels around the same place in the other.
inline int DistanceToNearest(const QImage& from, const QImage& to, int x, int y) {
  int nearest = 255;
  for (int dy = -1; dy <= 1; ++dy) {
    for (int dx = -1; dx <= 1; ++dx) {
      const int tx = x + dx;
      const int ty = y + dy;
      if (tx >= 0 && ty >= 0 && tx < to.width() && ty < to.height()) {
        nearest = std::min(nearest, ChannelDistance(Pixel(from, x, y), Pixel(to, tx, ty)));
      }
    }
  }
  return nearest;
}

} // namespace detail

// Whether what a view shows matches a fresh paint of it pixel for pixel,
// each channel within a rounding (by default that of blending); on
// failure, how many pixels differ and where the first of them is.
inline testing::AssertionResult PicturesMatch(const QImage& shown, const QImage& fresh, int rounding = kBlendRounding) {
  if (shown.size() != fresh.size()) {
    return detail::SizesDiffer(shown, "shown", fresh, "fresh");
  }
  const QImage a = shown.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  const QImage b = fresh.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  const auto found = detail::Differences::Between(a.size(), rounding, [&](int x, int y) {
    return detail::ChannelDistance(detail::Pixel(a, x, y), detail::Pixel(b, x, y));
  });
  if (found.count == 0) {
    return testing::AssertionSuccess();
  }
  return testing::AssertionFailure() << found.count << " pixels differ, the first at (" << found.first.x() << ", "
                                     << found.first.y() << "): shown #" << detail::Hex(a.pixel(found.first))
                                     << ", fresh #" << detail::Hex(b.pixel(found.first));
}

// Whether two renderers show the same picture, as it shows on white paper:
// both are smoothed over 3 x 3 pixels, and every pixel of each must lie
// within tolerance of one of the 3 x 3 pixels around the same place in the
// other. On failure, how many pixels differ, where the first is and the
// rectangle that holds them all.
inline testing::AssertionResult PicturesLookAlike(const QImage& expected, const QImage& actual,
                                                  int tolerance = kRendererTolerance) {
  if (expected.size() != actual.size()) {
    return detail::SizesDiffer(expected, "expected", actual, "actual");
  }
  const QImage a = detail::Smoothed(OnWhite(expected));
  const QImage b = detail::Smoothed(OnWhite(actual));
  const auto found = detail::Differences::Between(a.size(), tolerance, [&](int x, int y) {
    return std::max(detail::DistanceToNearest(a, b, x, y), detail::DistanceToNearest(b, a, x, y));
  });
  if (found.count == 0) {
    return testing::AssertionSuccess();
  }
  const QRect& spread = found.spread;
  return testing::AssertionFailure() << found.count << " pixels differ, the first at (" << found.first.x() << ", "
                                     << found.first.y() << "): expected #" << detail::Hex(a.pixel(found.first))
                                     << ", actual #" << detail::Hex(b.pixel(found.first)) << " (smoothed); all within ("
                                     << spread.left() << ", " << spread.top() << ") to (" << spread.right() << ", "
                                     << spread.bottom() << ")";
}

} // namespace canvas::driver
