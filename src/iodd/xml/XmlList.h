#pragma once

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <utility>
#include <vector>

// The children or attributes of an XML element, in document order, read like a vector. The
// reader's tree views one block per document that the reader keeps, so that loading a file
// allocates no list per element; a copy, or a list made from a vector, holds its own items.
template <typename T>
class XmlList {
public:
    using value_type = T;
    using iterator = const T*;
    using const_iterator = const T*;

    XmlList() = default;
    explicit XmlList(std::vector<T> items) { Own(std::make_move_iterator(items.begin()), items.size()); }
    XmlList(const XmlList& other) { Own(other.begin(), other.size()); }
    XmlList(XmlList&& other) noexcept
        : m_own(std::move(other.m_own)), m_items(std::exchange(other.m_items, nullptr)),
          m_size(std::exchange(other.m_size, 0)) {}
    XmlList& operator=(const XmlList& other) {
        if (this != &other) *this = XmlList(other);
        return *this;
    }
    XmlList& operator=(XmlList&& other) noexcept {
        XmlList taken(std::move(other));
        std::swap(m_own, taken.m_own);
        std::swap(m_items, taken.m_items);
        std::swap(m_size, taken.m_size);
        return *this;
    }
    ~XmlList() = default;

    // A view of items that must outlive it and every move of it.
    static XmlList View(const T* items, size_t count) {
        XmlList list;
        list.m_items = items;
        list.m_size = count;
        return list;
    }

    const T* begin() const { return m_items; }
    const T* end() const { return m_items + m_size; }
    std::reverse_iterator<const T*> rbegin() const { return std::reverse_iterator<const T*>(end()); }
    std::reverse_iterator<const T*> rend() const { return std::reverse_iterator<const T*>(begin()); }
    size_t size() const { return m_size; }
    bool empty() const { return m_size == 0; }
    const T& operator[](size_t index) const { return m_items[index]; }
    const T& at(size_t index) const {
        if (index >= m_size) throw std::out_of_range("XmlList::at");
        return m_items[index];
    }
    const T& front() const { return m_items[0]; }
    const T& back() const { return m_items[m_size - 1]; }

    friend bool operator==(const XmlList& list, const XmlList& other) {
        return std::equal(list.begin(), list.end(), other.begin(), other.end());
    }
    friend bool operator==(const XmlList& list, const std::vector<T>& items) {
        return std::equal(list.begin(), list.end(), items.begin(), items.end());
    }

private:
    template <typename Source>
    void Own(Source first, size_t count) {
        if (count == 0) return;
        m_own = std::make_unique<T[]>(count);
        std::copy_n(first, count, m_own.get());
        m_items = m_own.get();
        m_size = count;
    }

    std::unique_ptr<T[]> m_own;
    const T* m_items = nullptr;
    size_t m_size = 0;
};
