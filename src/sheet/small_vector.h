// A short list of plain values that keeps up to N of them in place and only
// more on the heap: the dependency graph keeps one for every formula and
// every cell a formula reads, and most hold one or two entries, so most
// need no allocation of their own to make, nor to free.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <type_traits>

namespace sheet {

template <class T, uint32_t N> class SmallVector
{
    static_assert(std::is_trivially_copyable_v<T> && N > 0);

public:
    SmallVector() = default;
    SmallVector(const SmallVector& o) { *this = o; }
    SmallVector(SmallVector&& o) noexcept { steal(o); }
    SmallVector& operator=(const SmallVector& o)
    {
        if (this != &o) {
            clear();
            reserve(o.m_size);
            std::copy(o.begin(), o.end(), data());
            m_size = o.m_size;
        }
        return *this;
    }
    SmallVector& operator=(SmallVector&& o) noexcept
    {
        if (this != &o) {
            release();
            steal(o);
        }
        return *this;
    }
    ~SmallVector() { release(); }

    T* data() { return onHeap() ? m_heap : m_inline; }
    const T* data() const { return onHeap() ? m_heap : m_inline; }
    const T* begin() const { return data(); }
    const T* end() const { return data() + m_size; }
    uint32_t size() const { return m_size; }
    bool empty() const { return m_size == 0; }

    void push_back(T v)
    {
        if (m_size == m_capacity)
            reserve(m_capacity * 2);
        data()[m_size++] = v;
    }
    // Removes every entry equal to v.
    void erase(const T& v)
    {
        T* d = data();
        m_size = static_cast<uint32_t>(std::remove(d, d + m_size, v) - d);
    }
    // Keeps one of each run of equal entries (of a sorted list: one of each).
    void erase_duplicates()
    {
        T* d = data();
        m_size = static_cast<uint32_t>(std::unique(d, d + m_size) - d);
    }
    // Empties the list and gives back its heap room.
    void clear()
    {
        release();
        m_size = 0;
        m_capacity = N;
    }
    void reserve(uint32_t n)
    {
        if (n <= m_capacity)
            return;
        T* heap = new T[n];
        std::copy(begin(), end(), heap);
        release();
        m_heap = heap;
        m_capacity = n;
    }

private:
    bool onHeap() const { return m_capacity > N; }
    void release()
    {
        if (onHeap())
            delete[] m_heap;
    }
    void steal(SmallVector& o)
    {
        m_size = o.m_size;
        m_capacity = o.m_capacity;
        if (o.onHeap())
            m_heap = o.m_heap;
        else
            std::copy(o.m_inline, o.m_inline + o.m_size, m_inline);
        o.m_size = 0;
        o.m_capacity = N;
    }

    uint32_t m_size = 0;
    uint32_t m_capacity = N;
    union {
        T m_inline[N];
        T* m_heap;
    };
};

} // namespace sheet
