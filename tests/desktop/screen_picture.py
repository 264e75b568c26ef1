"""Pictures of the screen as the X server holds it: what a person sees."""

from dataclasses import dataclass

from Xlib import X


@dataclass(frozen=True)
class Rect:
    left: int
    top: int
    width: int
    height: int

    @property
    def right(self):
        """One past the last column."""
        return self.left + self.width

    @property
    def bottom(self):
        """One past the last row."""
        return self.top + self.height

    @property
    def centre(self):
        return (self.left + self.width // 2, self.top + self.height // 2)

    def moved(self, dx, dy):
        return Rect(self.left + dx, self.top + dy, self.width, self.height)

    def grown(self, margin):
        return Rect(self.left - margin, self.top - margin, self.width + 2 * margin, self.height + 2 * margin)

    def intersected(self, other):
        left, top = max(self.left, other.left), max(self.top, other.top)
        right, bottom = min(self.right, other.right), min(self.bottom, other.bottom)
        return Rect(left, top, max(0, right - left), max(0, bottom - top))

    def contains(self, x, y):
        return self.left <= x < self.right and self.top <= y < self.bottom

    @staticmethod
    def spanning(left, top, right, bottom):
        return Rect(left, top, right - left, bottom - top)


def colour_text(colour):
    return "#%02x%02x%02x" % colour


def is_dark(colour):
    """Dark as text and outlines are: at most a quarter of full light."""
    return max(colour) <= 0x40


class Picture:
    """A rectangle of the screen, its pixels as (red, green, blue). Positions
    are the screen's, so that a picture's findings feed straight into the
    pointer."""

    # A 24-bit X screen keeps each pixel in 4 bytes, blue first.
    BYTES_PER_PIXEL = 4

    def __init__(self, area, data):
        self.area = area
        self.data = bytes(data)
        self._stride = area.width * self.BYTES_PER_PIXEL

    def __eq__(self, other):
        return isinstance(other, Picture) and self.area == other.area and self.data == other.data

    def __hash__(self):
        return hash((self.area, self.data))

    def _offset(self, x, y):
        return (y - self.area.top) * self._stride + (x - self.area.left) * self.BYTES_PER_PIXEL

    def pixel(self, x, y):
        offset = self._offset(x, y)
        blue, green, red = self.data[offset:offset + 3]
        return (red, green, blue)

    def crop(self, rect):
        rect = rect.intersected(self.area)
        rows = [self.data[self._offset(rect.left, y):self._offset(rect.right, y)]
                for y in range(rect.top, rect.bottom)]
        return Picture(rect, b"".join(rows))

    def pixels(self, rect=None):
        """Every (x, y, colour) within rect, row by row."""
        rect = self.area if rect is None else rect.intersected(self.area)
        for y in range(rect.top, rect.bottom):
            for x in range(rect.left, rect.right):
                yield x, y, self.pixel(x, y)

    def bounds_of(self, colour, rect=None):
        """The smallest rectangle that holds every pixel of exactly this
        colour within rect, or None when there is none."""
        rect = self.area if rect is None else rect.intersected(self.area)
        pattern = bytes((colour[2], colour[1], colour[0]))
        left = top = right = bottom = None
        for y in range(rect.top, rect.bottom):
            row = self.data[self._offset(rect.left, y):self._offset(rect.right, y)]
            first = _first_pixel_at(row, pattern)
            if first is None:
                continue
            last = _last_pixel_at(row, pattern)
            x_first, x_last = rect.left + first, rect.left + last
            left = x_first if left is None else min(left, x_first)
            right = x_last + 1 if right is None else max(right, x_last + 1)
            top = y if top is None else top
            bottom = y + 1
        return None if left is None else Rect.spanning(left, top, right, bottom)

    def bounds_where(self, matches, rect=None):
        """The smallest rectangle that holds every pixel within rect whose
        colour matches, or None when none does."""
        found = [(x, y) for x, y, colour in self.pixels(rect) if matches(colour)]
        if not found:
            return None
        xs = [x for x, _ in found]
        ys = [y for _, y in found]
        return Rect.spanning(min(xs), min(ys), max(xs) + 1, max(ys) + 1)

    def column_runs(self, matches, rect, gap):
        """The runs of columns within rect that hold a matching pixel, as
        rectangles as high as rect; runs fewer than gap columns apart count
        as one, so that the letters of a label make one run."""
        rect = rect.intersected(self.area)
        columns = [x for x in range(rect.left, rect.right)
                   if any(matches(self.pixel(x, y)) for y in range(rect.top, rect.bottom))]
        runs = []
        for x in columns:
            if runs and x - runs[-1][1] <= gap:
                runs[-1][1] = x
            else:
                runs.append([x, x])
        return [Rect.spanning(first, rect.top, last + 1, rect.bottom) for first, last in runs]

    def shows_the_same_as(self, other):
        """Whether both pictures hold the same pixels, wherever they are."""
        return self.area.width == other.area.width and self.area.height == other.area.height \
            and self.data == other.data

    def darkest(self, rect=None):
        """The darkest colour within rect, by the sum of its channels."""
        return min((colour for _, _, colour in self.pixels(rect)), key=sum)

    def most_common_colour(self, rect=None):
        tally = {}
        for _, _, colour in self.pixels(rect):
            tally[colour] = tally.get(colour, 0) + 1
        return max(tally, key=tally.get)

    def differing_pixels(self, other, rect=None):
        """How many pixels within rect differ from the other picture's."""
        rect = self.area if rect is None else rect.intersected(self.area).intersected(other.area)
        return sum(1 for x, y, colour in self.pixels(rect) if colour != other.pixel(x, y))


    def save_ppm(self, path):
        """Writes the picture as a portable pixmap, for a look at it."""
        with open(path, "wb") as file:
            file.write(b"P6 %d %d 255\n" % (self.area.width, self.area.height))
            for y in range(self.area.top, self.area.bottom):
                row = self.data[self._offset(self.area.left, y):self._offset(self.area.right, y)]
                colours = bytearray(self.area.width * 3)
                colours[0::3], colours[1::3], colours[2::3] = row[2::4], row[1::4], row[0::4]
                file.write(colours)


def _first_pixel_at(row, pattern):
    index = row.find(pattern)
    while index >= 0 and index % Picture.BYTES_PER_PIXEL:
        index = row.find(pattern, index + 1)
    return None if index < 0 else index // Picture.BYTES_PER_PIXEL


def _last_pixel_at(row, pattern):
    index = row.rfind(pattern)
    while index >= 0 and index % Picture.BYTES_PER_PIXEL:
        index = row.rfind(pattern, 0, index + len(pattern) - 1)
    return None if index < 0 else index // Picture.BYTES_PER_PIXEL


def grab_screen(display):
    screen = display.screen()
    return grab(display, Rect(0, 0, screen.width_in_pixels, screen.height_in_pixels))


def grab(display, rect):
    """The screen's pixels within rect, cut to the screen."""
    root = display.screen().root
    screen = Rect(0, 0, display.screen().width_in_pixels, display.screen().height_in_pixels)
    rect = rect.intersected(screen)
    image = root.get_image(rect.left, rect.top, rect.width, rect.height, X.ZPixmap, 0xFFFFFFFF)
    return Picture(rect, image.data)
