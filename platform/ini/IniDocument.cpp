/*
 * Holds an INI file as its list of lines, keeping each raw line text so that a save writes back
 * comments, blank lines and spacing as they were read. Each line is classed as a header, an entry
 * or neither. Lookups find the first header whose name matches without regard to case, then scan
 * its lines up to the next header. Setting a value rewrites a matching entry line whole, or
 * inserts a new entry after the section's last non-blank line, adding the section at the end of
 * the document when it is missing.
 */
#include "platform/ini/IniDocument.h"

#include "platform/text/AsciiText.h"

#include <QByteArray>
#include <QFile>
#include <QSaveFile>
#include <QString>

#include <algorithm>
#include <charconv>

namespace ini {

namespace {

// Qt's spelling of a path, byte for byte what the system has.
QString QtPath(const std::filesystem::path& path) {
  // On POSIX, native() is the system's bytes, which decodeName turns into Qt's string form.
  return QFile::decodeName(QByteArray::fromStdString(path.native()));
}

} // namespace

IniDocument IniDocument::Parse(std::string_view text) {
  IniDocument document;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    std::string_view raw = text.substr(0, end);
    // A last line without '\n' is still read, and a trailing '\n' adds no empty line, because the
    // loop stops once the text is empty.
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    // Windows line ends, and stray carriage returns before them, go; the
    // document is written with plain line ends.
    while (!raw.empty() && raw.back() == '\r') {
      raw.remove_suffix(1);
    }

    Line line;
    line.text = raw;
    const std::string_view content = text::TrimWhiteSpace(raw);
    const std::size_t equals = content.find('=');
    // Headers are tested before entries, so "[a=b]" is a header. Lines starting with ';' or '#',
    // and lines with no name before '=', stay as they are.
    if (content.size() >= 2 && content.front() == '[' && content.back() == ']') {
      line.kind = Line::Kind::Header;
      line.name = text::TrimWhiteSpace(content.substr(1, content.size() - 2));
    } else if (!content.empty() && content.front() != ';' && content.front() != '#' &&
               equals != std::string_view::npos && !text::TrimWhiteSpace(content.substr(0, equals)).empty()) {
      line.kind = Line::Kind::Entry;
      line.name = text::TrimWhiteSpace(content.substr(0, equals));
      line.value = text::TrimWhiteSpace(content.substr(equals + 1));
    }
    document.lines_.push_back(std::move(line));
  }
  return document;
}

IniDocument IniDocument::Load(const std::filesystem::path& path) {
  QFile file(QtPath(path));
  if (!file.open(QIODevice::ReadOnly)) {
    // A file that is missing or cannot be read loads as an empty document.
    return {};
  }
  const QByteArray bytes = file.readAll();
  return Parse(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
}

std::string IniDocument::Serialize() const {
  std::string text;
  for (const Line& line : lines_) {
    text += line.text;
    // Every line ends with '\n', including the last one, so "a\nb" is saved as "a\nb\n".
    text += '\n';
  }
  return text;
}

bool IniDocument::Save(const std::filesystem::path& path) const {
  // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed save
  // leaves the old file as it was.
  QSaveFile file(QtPath(path));
  if (!file.open(QIODevice::WriteOnly)) {
    return false;
  }
  const std::string text = Serialize();
  // A write that fails when the buffer reaches the disk (a full disk) shows
  // only in flush: commit would put the cut-off file in place all the same.
  if (file.write(text.data(), static_cast<qint64>(text.size())) != static_cast<qint64>(text.size()) || !file.flush()) {
    file.cancelWriting();
    return false;
  }
  return file.commit();
}

std::size_t IniDocument::FindSection(std::string_view section) const {
  const auto found = std::find_if(lines_.begin(), lines_.end(), [&](const Line& line) {
    return line.kind == Line::Kind::Header && text::EqualsIgnoringCase(line.name, section);
  });
  // When no header matches, this returns the line count, which callers treat as "not found".
  return static_cast<std::size_t>(found - lines_.begin());
}

std::size_t IniDocument::SectionEnd(std::size_t header) const {
  std::size_t end = header + 1;
  for (std::size_t i = header + 1; i < lines_.size() && lines_[i].kind != Line::Kind::Header; ++i) {
    if (!text::TrimWhiteSpace(lines_[i].text).empty()) {
      end = i + 1;
    }
  }
  return end;
}

const IniDocument::Line* IniDocument::FindEntry(std::string_view section, std::string_view key) const {
  for (std::size_t i = FindSection(section) + 1; i < lines_.size() && lines_[i].kind != Line::Kind::Header; ++i) {
    if (lines_[i].kind == Line::Kind::Entry && text::EqualsIgnoringCase(lines_[i].name, key)) {
      return &lines_[i];
    }
  }
  return nullptr;
}

std::optional<std::string> IniDocument::Value(std::string_view section, std::string_view key) const {
  const Line* entry = FindEntry(section, key);
  return entry == nullptr ? std::nullopt : std::optional<std::string>(entry->value);
}

std::optional<std::int64_t> IniDocument::WholeNumber(std::string_view section, std::string_view key) const {
  const Line* entry = FindEntry(section, key);
  if (entry == nullptr) {
    return std::nullopt;
  }
  const char* end = entry->value.data() + entry->value.size();
  std::int64_t number = 0;
  // The value is already trimmed, yet the whole of it must parse: "42" gives 42, while "4x" and
  // "+4" give nothing.
  const auto [stop, error] = std::from_chars(entry->value.data(), end, number);
  if (error != std::errc() || stop != end) {
    return std::nullopt;
  }
  return number;
}

void IniDocument::SetValue(std::string_view section, std::string_view key, std::string_view value) {
  // The rebuilt line replaces the old line's text, so the old line's spacing around '=' is lost.
  Line entry{Line::Kind::Entry, std::string(key) + "=" + std::string(value), std::string(key), std::string(value)};
  if (const Line* existing = FindEntry(section, key)) {
    lines_[static_cast<std::size_t>(existing - lines_.data())] = std::move(entry);
    return;
  }
  std::size_t header = FindSection(section);
  // A missing section gets its header appended, and SectionEnd then points just past it.
  if (header == lines_.size()) {
    lines_.push_back({Line::Kind::Header, "[" + std::string(section) + "]", std::string(section), {}});
  }
  lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(SectionEnd(header)), std::move(entry));
}

} // namespace ini
