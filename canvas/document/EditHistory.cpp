/*
 * Records the person's edits as steps on an undo stack. Each step can run in either direction by
 * flipping its own saved state. Qt's QUndoStack runs redo when a step is pushed, so Draw and
 * Delete themselves add and remove objects through the document, and listeners hear of it. Before
 * each run, a step checks that the drawing still matches its saved state. If it does not, the step
 * does nothing and notes a conflict, and the whole history is dropped once the push, undo or redo
 * returns.
 */
#include "canvas/document/EditHistory.h"

#include "canvas/document/DrawingDocument.h"

#include <algorithm>
#include <utility>

namespace canvas {

namespace {

// A step checks that the drawing is as it expects before it runs in
// either direction; undo and redo alternate, so each run flips the step.
class Step : public QUndoCommand {
public:
  Step(EditHistory& history, DrawingDocument& document) : history_(history), document_(document) {}

  // Undo and redo share one body. Each Flip swaps the step's saved state, so the next run goes the
  // other way.
  void redo() override { Run(); }
  void undo() override { Run(); }

protected:
  virtual bool Fits() const = 0;
  virtual void Flip() = 0;

  const Drawing& drawing() const { return document_.GetDrawing(); }
  DrawingDocument& document() { return document_; }

private:
  void Run() {
    if (!Fits()) {
      history_.NoteConflict();
      return;
    }
    Flip();
  }

  EditHistory& history_;
  DrawingDocument& document_;
};

// Objects that come and go: drawn ones (absent at first, so the first run
// adds them) and deleted ones (present at first). Each keeps its number,
// and the object as it was when it last left the drawing.
class StructureStep final : public Step {
public:
  struct Entry {
    int number;
    DrawingObject object;
  };

  StructureStep(EditHistory& history, DrawingDocument& document, std::vector<Entry> entries, bool present)
      : Step(history, document), entries_(std::move(entries)), present_(present) {}

protected:
  bool Fits() const override {
    if (!present_) {
      // Absent entries can come back only while the drawing holds enough objects for the last
      // number. For example, a drawn object numbered 5 fits back only while at least 4 objects
      // remain.
      return entries_.back().number <= drawing().Count() + static_cast<int>(entries_.size());
    }
    return std::all_of(entries_.begin(), entries_.end(), [&](const Entry& entry) {
      // Only geometry is compared, so an object that changed in other ways since the step was
      // recorded still counts as the same object.
      return drawing().IsNumber(entry.number) && GeometryOf(drawing().Object(entry.number)) == GeometryOf(entry.object);
    });
  }

  void Flip() override {
    if (present_) {
      // When the numbers ascend, removing from the last entry back keeps the numbers of the
      // entries still to be removed valid. Each object is saved as it is now, so it returns with
      // its later edits.
      for (auto entry = entries_.rbegin(); entry != entries_.rend(); ++entry) {
        entry->object = drawing().Object(entry->number);
        document().RemoveObject(entry->number);
      }
    } else {
      for (const Entry& entry : entries_) {
        document().InsertObject(entry.number, entry.object);
      }
    }
    present_ = !present_;
  }

private:
  std::vector<Entry> entries_;
  bool present_;
};

class GeometryStep final : public Step {
public:
  GeometryStep(EditHistory& history, DrawingDocument& document, std::vector<GeometryChange> changes)
      : Step(history, document), changes_(std::move(changes)) {
    for (const GeometryChange& change : changes_) {
      numbers_.push_back(change.number);
    }
  }

protected:
  bool Fits() const override {
    return std::all_of(changes_.begin(), changes_.end(), [&](const GeometryChange& change) {
      if (!drawing().IsNumber(change.number)) {
        return false;
      }
      const Geometry now = GeometryOf(drawing().Object(change.number));
      // Accepting either end lets the step run whether the object now shows the before or the
      // after geometry.
      return now == change.before || now == change.after;
    });
  }

  void Flip() override {
    document().EditObjects(numbers_, [&](DrawingObject& o, std::size_t i) {
      GeometryChange& change = changes_[i];
      // Sets after and then swaps. With before A and after B, the first run sets B and the next
      // run sets A.
      SetGeometry(o, change.after);
      std::swap(change.before, change.after);
    });
  }

private:
  std::vector<GeometryChange> changes_;
  std::vector<int> numbers_;
};

class TextStep final : public Step {
public:
  TextStep(EditHistory& history, DrawingDocument& document, int number, std::string before, std::string after)
      : Step(history, document), number_(number), before_(std::move(before)), after_(std::move(after)) {}

protected:
  bool Fits() const override {
    if (!drawing().IsNumber(number_) || drawing().Object(number_).kind != ObjectKind::Text) {
      return false;
    }
    const std::string& now = drawing().Object(number_).text.text;
    return now == before_ || now == after_;
  }

  void Flip() override {
    document().EditObject(number_, [&](DrawingObject& o) { o.text.text = after_; });
    std::swap(before_, after_);
  }

private:
  int number_;
  std::string before_;
  std::string after_;
};

} // namespace

void EditHistory::Draw(DrawingObject object) {
  const int number = document_.GetDrawing().Count() + 1;
  Push(new StructureStep(*this, document_, {{number, std::move(object)}}, false));
}

void EditHistory::Delete(const std::vector<int>& numbers) {
  if (numbers.empty()) {
    return;
  }
  std::vector<StructureStep::Entry> entries;
  for (const int number : numbers) {
    entries.push_back({number, document_.GetDrawing().Object(number)});
  }
  Push(new StructureStep(*this, document_, std::move(entries), true));
}

void EditHistory::Reshape(std::vector<GeometryChange> changes) {
  if (!changes.empty()) {
    Push(new GeometryStep(*this, document_, std::move(changes)));
  }
}

void EditHistory::EditText(int number, std::string text) {
  std::string before = document_.GetDrawing().Object(number).text.text;
  // An unchanged text pushes nothing, so no empty step enters the history.
  if (before != text) {
    Push(new TextStep(*this, document_, number, std::move(before), std::move(text)));
  }
}

void EditHistory::Undo() {
  if (stack_.canUndo()) {
    stack_.undo();
    ClearAfterConflict();
  }
}

void EditHistory::Redo() {
  if (stack_.canRedo()) {
    stack_.redo();
    ClearAfterConflict();
  }
}

void EditHistory::Push(QUndoCommand* step) {
  stack_.push(step);
  // The new step has already run inside push, so a conflict from that first run is seen here and
  // drops the new step too.
  ClearAfterConflict();
}

void EditHistory::ClearAfterConflict() {
  // Resets the flag and, if it was set, drops every step, because the history no longer matches
  // the drawing.
  if (std::exchange(conflict_, false)) {
    stack_.clear();
  }
}

} // namespace canvas
