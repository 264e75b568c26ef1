"""Where the demo's drawing stands on the screen, found from its pixels.

The demo puts a caption and nine samples on a page of 1000 x 1000 logical
units, which the view fits into itself and centres on a desk: so one sample
found by its colour tells where every other part of the page is.
"""

from screen_picture import Rect

RED = (255, 0, 0)
GREEN = (0, 255, 0)
YELLOW = (255, 255, 0)

SAMPLE_NAMES = ("a line", "a rectangle", "a rounded rectangle", "an ellipse", "an arc",
                "a sector", "a chord", "a polyline", "a polygon")
LINE, RECTANGLE, ROUNDED_RECTANGLE, ELLIPSE = 0, 1, 2, 3
# The fill colours of the filled samples, as the screen shows them.
SAMPLE_COLOURS = {RECTANGLE: RED, ROUNDED_RECTANGLE: GREEN, ELLIPSE: YELLOW}

PAGE_SIZE = 1000
# The line the style draws around the view.
FRAME_WIDTH = 1
SAMPLE_TOP, SAMPLE_BOTTOM = 100, 400
CAPTION = (100, 800, 900, 980)
# Room on the page that holds no object: for drawing and for resting the
# mouse where nothing is hovered.
EMPTY_BAND = (100, 450, 900, 750)


def sample_box(index):
    """The logical box of sample index: 70 wide, 300 high, 20 apart."""
    return (100 + 90 * index, SAMPLE_TOP, 170 + 90 * index, SAMPLE_BOTTOM)


class DemoPage:
    """The page's scale and place on the screen, measured on the red
    rectangle sample's fill."""

    def __init__(self, picture):
        fill = picture.bounds_of(RED)
        if fill is None:
            raise AssertionError("the red rectangle sample is not on the screen")
        left, top, right, bottom = sample_box(RECTANGLE)
        # The outline takes about a pixel off the fill on each side.
        self.scale = (fill.height + 1) / (bottom - top)
        centre_x = (fill.left + fill.right) / 2
        centre_y = (fill.top + fill.bottom) / 2
        self.origin = (centre_x - (left + right) / 2 * self.scale, centre_y - (top + bottom) / 2 * self.scale)

    def point(self, x, y):
        """The screen position of the logical point (x, y)."""
        return (round(self.origin[0] + x * self.scale), round(self.origin[1] + y * self.scale))

    def rect(self, left, top, right, bottom):
        """The screen rectangle of a logical box."""
        return Rect.spanning(*self.point(left, top), *self.point(right, bottom))

    def page(self):
        return self.rect(0, 0, PAGE_SIZE, PAGE_SIZE)

    def sample(self, index):
        return self.rect(*sample_box(index))

    def caption(self):
        return self.rect(*CAPTION)

    def empty_band(self):
        return self.rect(*EMPTY_BAND)

    def view(self, picture, background):
        """The view's inside, found by walking out from the middle of the
        page, beside the samples and the caption, to the window's
        background and taking off the view's frame."""
        x, y = self.point(PAGE_SIZE / 2, (EMPTY_BAND[1] + EMPTY_BAND[3]) / 2)
        left = _walk_until(picture, x, y, -1, 0, background)
        right = _walk_until(picture, x, y, 1, 0, background)
        top = _walk_until(picture, left + FRAME_WIDTH, y, 0, -1, background)
        bottom = _walk_until(picture, left + FRAME_WIDTH, y, 0, 1, background)
        return Rect.spanning(left, top, right + 1, bottom + 1).grown(-FRAME_WIDTH)


def _walk_until(picture, x, y, dx, dy, colour):
    """The last position from (x, y) in the direction (dx, dy) before the
    first pixel of colour."""
    while picture.area.contains(x + dx, y + dy) and picture.pixel(x + dx, y + dy) != colour:
        x, y = x + dx, y + dy
    return x if dx else y
