#pragma once
// A list with its room fixed at compile time, kept in place: the moves of a position and the
// squares attacking one square are returned as values without touching the heap. The room is not
// cleared when the list is made (a move list is made for every node of a search), so T must be a
// trivially copyable value.

#include <array>
#include <cassert>
#include <cstddef>
#include <type_traits>

namespace kesuramo {

template <typename T, size_t Capacity> class FixedList {
    static_assert(std::is_trivially_copyable_v<T> && std::is_trivially_destructible_v<T>);

  public:
    FixedList() {}
    FixedList(const FixedList& other) : size_(other.size_) {
        for (size_t at = 0; at < size_; ++at) room_.items[at] = other.room_.items[at];
    }
    FixedList& operator=(const FixedList& other) {
        size_ = other.size_;
        for (size_t at = 0; at < size_; ++at) room_.items[at] = other.room_.items[at];
        return *this;
    }

    void push_back(const T& value) {
        assert(size_ < Capacity);
        room_.items[size_++] = value;
    }
    size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    const T& operator[](size_t at) const {
        assert(at < size_);
        return room_.items[at];
    }
    const T* begin() const { return room_.items.data(); }
    const T* end() const { return room_.items.data() + size_; }

  private:
    // A union leaves its member uninitialised until it is written.
    union Room {
        Room() {}
        std::array<T, Capacity> items;
    };
    Room room_;
    size_t size_ = 0;
};

} // namespace kesuramo
