// Walks the elements of a write or read list: a scalar is one element, a span
// one element per array element. Empty spans are passed over.
#pragma once

#include <cstddef>
#include <span>
#include <variant>

#include "textio/internal_only.h"

namespace textio::detail {

template <typename Item>
class ListCursor {
 public:
  explicit ListCursor(std::span<const Item> items) : items_(items) { settle(); }

  bool done() const { return item_ >= items_.size(); }
  const Item& current() const { return items_[item_]; }
  // Index of the current element within a span item.
  std::size_t element() const { return element_; }
  void advance(std::size_t count) {
    element_ += count;
    if (element_ >= size_) {
      ++item_;
      element_ = 0;
      settle();
    }
  }

 private:
  static std::size_t size_of(const Item& item) {
    return std::visit(
        [](const auto& value) -> std::size_t {
          using T = std::decay_t<decltype(value)>;
          if constexpr (requires { value.size(); } && !std::is_same_v<T, std::string_view> &&
                        !std::is_same_v<T, std::span<char>>) {
            return value.size();
          } else {
            return 1;
          }
        },
        item);
  }
  // Moves to the first item from here on that has an element, and keeps its
  // size: a long array is walked without asking its type at every element.
  void settle() {
    for (; item_ < items_.size(); ++item_) {
      size_ = size_of(items_[item_]);
      if (size_ > 0) return;
    }
    size_ = 0;
  }

  std::span<const Item> items_;
  std::size_t item_ = 0;
  std::size_t element_ = 0;
  std::size_t size_ = 0;  // elements in the current item
};

}  // namespace textio::detail
