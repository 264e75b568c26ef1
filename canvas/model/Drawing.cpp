/*
 * Keeps the object list and a SpatialIndex in step, position by position. Every change edits the
 * vector and the index at the same place and then takes a fresh revision. Lookups go through the
 * index and turn its zero-based items into one-based object numbers.
 */
#include "canvas/model/Drawing.h"

#include <atomic>

namespace canvas {

// One counter is shared by all drawings and is atomic. Pre-incrementing from 0 makes the first
// stamp 1, never the 0 of a new drawing.
std::uint64_t Drawing::NextRevision() {
  static std::atomic<std::uint64_t> last{0};
  return ++last;
}

int Drawing::Add(DrawingObject object) {
  // The extent is taken before the object is moved into the vector, because the move leaves the
  // parameter in a moved-from state.
  index_.Append(ExtentOf(object));
  objects_.push_back(std::move(object));
  revision_ = NextRevision();
  return Count();
}

void Drawing::Insert(int number, DrawingObject object) {
  // Count() + 1 would fail the assertion in Index, so inserting after the last object goes through
  // Add.
  if (number == Count() + 1) {
    Add(std::move(object));
    return;
  }
  const std::size_t index = Index(number);
  index_.Insert(index, ExtentOf(object));
  objects_.insert(objects_.begin() + static_cast<std::ptrdiff_t>(index), std::move(object));
  revision_ = NextRevision();
}

void Drawing::Remove(int number) {
  const std::size_t index = Index(number);
  objects_.erase(objects_.begin() + static_cast<std::ptrdiff_t>(index));
  index_.Erase(index);
  revision_ = NextRevision();
}

void Drawing::Clear() {
  objects_.clear();
  index_.Clear();
  revision_ = NextRevision();
}

// Extents are copied from the other drawing's index rather than recomputed. The other drawing's
// picture settings are not taken.
void Drawing::Append(const Drawing& other) {
  objects_.reserve(objects_.size() + other.objects_.size());
  for (std::size_t i = 0; i < other.objects_.size(); ++i) {
    objects_.push_back(other.objects_[i]);
    index_.Append(other.index_.Extent(i));
  }
  revision_ = NextRevision();
}

// The selected objects go through Add, so they are renumbered from 1 in their old order and the
// part gets a new revision.
Drawing Drawing::SelectedPart() const {
  Drawing part;
  part.picture_ = picture_;
  for (const DrawingObject& object : objects_) {
    if (object.selected) {
      part.Add(object);
    }
  }
  return part;
}

std::vector<int> Drawing::ObjectsMeeting(const Box& area) const {
  // found_ is a buffer reused by every query, which is why it is mutable in these const methods.
  index_.ItemsMeeting(area, found_);
  std::vector<int> numbers;
  numbers.reserve(found_.size());
  for (const std::uint32_t item : found_) {
    numbers.push_back(static_cast<int>(item) + 1);
  }
  return numbers;
}

// The point is widened to a square of side 2 × tolerance. The candidates are walked from the last
// one back, so the highest number is tried first: of objects 2 and 5 both meeting, 5 is tested
// first.
int Drawing::TopmostAt(Point p, double tolerance, bool byShape) const {
  index_.ItemsMeeting(Box{p.x, p.y, p.x, p.y}.Inflated(tolerance), found_);
  for (auto item = found_.rbegin(); item != found_.rend(); ++item) {
    if (!byShape || HitsShape(objects_[*item], p, tolerance)) {
      return static_cast<int>(*item) + 1;
    }
  }
  return 0;
}

} // namespace canvas
