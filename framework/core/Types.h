// Basic value types shared by every layer: strings, sets, points and rectangles.
#pragma once
#include <cstdint>
#include <initializer_list>
#include <string>

using String = std::string;
using Integer = int32_t;
using Cardinal = uint32_t;
using Word = uint16_t;
using Byte = uint8_t;
using Extended = long double;

// A set of enumeration values (at most 64 of them), as the component model uses for styles and options.
template <class E>
class Set {
public:
    constexpr Set() = default;
    // Each enumerator sets the bit whose number is its value, so a set holding values 0 and 3 has
    // Bits() == 0x9.
    constexpr Set(E e) : bits_(bit(e)) {}
    constexpr Set(std::initializer_list<E> items) {
        for (E e : items) bits_ |= bit(e);
    }
    constexpr bool Contains(E e) const { return (bits_ & bit(e)) != 0; }
    constexpr bool Empty() const { return bits_ == 0; }
    constexpr uint64_t Bits() const { return bits_; }
    // Takes a bit pattern as Bits() returns it. Bits that match no enumerator are kept as they
    // are.
    static constexpr Set FromBits(uint64_t b) { Set s; s.bits_ = b; return s; }
    // + is union, - removes o's members and * keeps only the members in both. For example, {a, b}
    // - {b} gives {a}.
    constexpr Set operator+(Set o) const { return FromBits(bits_ | o.bits_); }
    constexpr Set operator-(Set o) const { return FromBits(bits_ & ~o.bits_); }
    constexpr Set operator*(Set o) const { return FromBits(bits_ & o.bits_); }
    constexpr Set& operator+=(Set o) { bits_ |= o.bits_; return *this; }
    constexpr Set& operator-=(Set o) { bits_ &= ~o.bits_; return *this; }
    constexpr bool operator==(const Set&) const = default;

private:
    // An enumerator's value is used as a shift count on a 64-bit word, so every enumeration used
    // with Set must keep its values within 0..63.
    static constexpr uint64_t bit(E e) { return uint64_t(1) << static_cast<unsigned>(e); }
    uint64_t bits_ = 0;
};

// Joins two bare enumerators into a set, so a + b gives Set<E>{a, b} without naming the set type.
template <class E>
constexpr Set<E> operator+(E a, E b) { return Set<E>{a, b}; }

// A point in pixels.
struct TPoint {
    int32_t X = 0, Y = 0;
    constexpr bool operator==(const TPoint&) const = default;
};

// A width and a height in pixels.
struct TSize {
    int32_t cx = 0, cy = 0;
    constexpr bool operator==(const TSize&) const = default;
};

// A rectangle in pixels: left, top, right, bottom.
struct TRect {
    // Right and Bottom are exclusive edges. Rect(0, 0, 10, 10) is 10 wide and contains (9, 9) but
    // not (10, 5).
    int32_t Left = 0, Top = 0, Right = 0, Bottom = 0;
    constexpr int32_t Width() const { return Right - Left; }
    constexpr int32_t Height() const { return Bottom - Top; }
    // A zero-sized or inverted rectangle counts as empty wherever it lies, so Rect(5, 5, 5, 20) is
    // empty.
    constexpr bool IsEmpty() const { return Right <= Left || Bottom <= Top; }
    constexpr bool Contains(TPoint p) const { return p.X >= Left && p.X < Right && p.Y >= Top && p.Y < Bottom; }
    constexpr bool operator==(const TRect&) const = default;
};

constexpr TPoint Point(int32_t x, int32_t y) { return {x, y}; }
constexpr TRect Rect(int32_t l, int32_t t, int32_t r, int32_t b) { return {l, t, r, b}; }
// Takes a width and height instead of far edges, so Bounds(5, 5, 10, 20) equals Rect(5, 5, 15,
// 25).
constexpr TRect Bounds(int32_t l, int32_t t, int32_t w, int32_t h) { return {l, t, l + w, t + h}; }
TRect IntersectRect(const TRect& a, const TRect& b);
TRect UnionRect(const TRect& a, const TRect& b);
// Moves all four edges by the same amounts, so the width and height stay the same.
constexpr TRect OffsetRect(TRect r, int32_t dx, int32_t dy) { return {r.Left + dx, r.Top + dy, r.Right + dx, r.Bottom + dy}; }
