// One measurement point of a drive.
#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace rilvex {

// A record's comment. Most records have none, so an empty comment is one null pointer
// and a drive of millions of records keeps its texts outside the records.
class CommentText {
 public:
  CommentText() = default;
  CommentText(std::string_view text) { Assign(text); }
  CommentText(const std::string& text) { Assign(text); }
  CommentText(const char* text) { Assign(text); }
  CommentText(const CommentText& other) { Assign(other.view()); }
  CommentText(CommentText&& other) noexcept = default;
  CommentText& operator=(const CommentText& other) {
    if (this != &other) Assign(other.view());
    return *this;
  }
  CommentText& operator=(CommentText&& other) noexcept = default;
  CommentText& operator=(std::string_view text) {
    Assign(text);
    return *this;
  }
  CommentText& operator=(const std::string& text) { return *this = std::string_view(text); }
  CommentText& operator=(const char* text) { return *this = std::string_view(text); }
  CommentText& operator=(std::string&& text) {
    if (text.empty()) {
      text_.reset();
    } else {
      text_ = std::make_unique<std::string>(std::move(text));
    }
    return *this;
  }

  bool empty() const { return !text_; }
  std::size_t size() const { return text_ ? text_->size() : 0; }
  void clear() { text_.reset(); }
  std::string_view view() const { return text_ ? std::string_view(*text_) : std::string_view(); }
  std::string str() const { return std::string(view()); }
  operator std::string_view() const { return view(); }
  operator std::string() const { return str(); }

  friend bool operator==(const CommentText& a, const CommentText& b) { return a.view() == b.view(); }
  friend bool operator==(const CommentText& a, std::string_view b) { return a.view() == b; }
  friend bool operator==(const CommentText& a, const std::string& b) { return a.view() == b; }
  friend bool operator==(const CommentText& a, const char* b) { return a.view() == b; }

 private:
  void Assign(std::string_view text) {
    // A new string first: the text may be a part of the old one.
    text_ = text.empty() ? nullptr : std::make_unique<std::string>(text);
  }

  std::unique_ptr<std::string> text_;  // null when empty
};

// The members are ordered by size, so that a record takes 40 bytes: a drive holds
// millions of them.
struct MESSUNG {
  int value = 0;        // measured unevenness, 0.1 mm
  int station = 0;      // position along the road, dm
  int width = 0;        // lane width, cm; 0 when the file has none
  int limit = -1;       // limit value, 0.1 mm; -1 means none
  double speed = -1.0;  // km/h; valid when >= 0
  CommentText comment;  // Windows-1252
  bool marked = false;  // carries a measurement comment marker
};
static_assert(sizeof(MESSUNG) <= 40);

}  // namespace rilvex
