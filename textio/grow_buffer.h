// A growable run of characters that keeps its storage between uses. It grows
// geometrically in whole steps of 8192, so a huge record stays linear to build
// and a buffer that has reached its working size never allocates again.
#pragma once

#include <cstddef>
#include <cstring>
#include <memory>
#include <string_view>

namespace textio::detail {

class GrowBuffer {
 public:
  static constexpr std::size_t kStep = 8192;

  char* data() { return data_.get(); }
  const char* data() const { return data_.get(); }
  std::size_t size() const { return size_; }
  std::size_t capacity() const { return capacity_; }
  std::string_view view() const { return {data_.get(), size_}; }
  std::string_view view(std::size_t from) const { return {data_.get() + from, size_ - from}; }

  void clear() { size_ = 0; }
  void resize_down(std::size_t size) { size_ = size; }

  void reserve(std::size_t wanted) {
    if (wanted <= capacity_) return;
    std::size_t grown = capacity_ * 2 > wanted ? capacity_ * 2 : wanted;
    grown = (grown + kStep - 1) / kStep * kStep;
    std::unique_ptr<char[]> bigger(new char[grown]);
    if (size_ > 0) std::memcpy(bigger.get(), data_.get(), size_);
    data_ = std::move(bigger);
    capacity_ = grown;
  }

  // Makes room for `count` more characters at the end and returns where they go.
  char* extend(std::size_t count) {
    reserve(size_ + count);
    char* at = data_.get() + size_;
    size_ += count;
    return at;
  }

  void append(std::string_view text) {
    if (!text.empty()) std::memcpy(extend(text.size()), text.data(), text.size());
  }
  void append(char c) { *extend(1) = c; }
  void append(std::size_t count, char c) {
    if (count > 0) std::memset(extend(count), c, count);
  }

  // Drops the first `count` characters, moving the rest to the front.
  void drop_front(std::size_t count) {
    if (count == 0) return;
    std::memmove(data_.get(), data_.get() + count, size_ - count);
    size_ -= count;
  }

 private:
  std::unique_ptr<char[]> data_;
  std::size_t size_ = 0;
  std::size_t capacity_ = 0;
};

}  // namespace textio::detail
