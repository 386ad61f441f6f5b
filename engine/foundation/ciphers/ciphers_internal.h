// Byte-order loads and stores, byte extraction and schedule wiping shared by
// the block cipher cores of this directory. Internal: only the *_core.cpp
// files here include it. The loads, stores and Byte are pure; SecureZero
// writes only its argument.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

namespace zod::cipher_detail {

constexpr uint32_t ByteSwap32(uint32_t v) noexcept {
    return (v >> 24) | ((v >> 8) & 0x0000ff00u) | ((v << 8) & 0x00ff0000u) | (v << 24);
}

// Reads the 32-bit big-endian word at p (any alignment).
inline uint32_t LoadBe32(const uint8_t* p) noexcept {
    uint32_t v;
    std::memcpy(&v, p, sizeof v);
    if constexpr (std::endian::native == std::endian::little) {
        v = ByteSwap32(v);
    }
    return v;
}

// Writes v as a 32-bit big-endian word at p (any alignment).
inline void StoreBe32(uint8_t* p, uint32_t v) noexcept {
    if constexpr (std::endian::native == std::endian::little) {
        v = ByteSwap32(v);
    }
    std::memcpy(p, &v, sizeof v);
}

// Reads the 32-bit little-endian word at p (any alignment).
inline uint32_t LoadLe32(const uint8_t* p) noexcept {
    uint32_t v;
    std::memcpy(&v, p, sizeof v);
    if constexpr (std::endian::native == std::endian::big) {
        v = ByteSwap32(v);
    }
    return v;
}

// Writes v as a 32-bit little-endian word at p (any alignment).
inline void StoreLe32(uint8_t* p, uint32_t v) noexcept {
    if constexpr (std::endian::native == std::endian::big) {
        v = ByteSwap32(v);
    }
    std::memcpy(p, &v, sizeof v);
}

// Byte n (0 = least significant) of w.
constexpr uint32_t Byte(uint32_t w, int n) noexcept {
    return (w >> (8 * n)) & 0xffu;
}

// Overwrites every element of an integer array (of any rank) with zero
// through volatile stores, so that the compiler cannot drop the stores as
// dead when the object is about to be destroyed.
template <typename T, std::size_t N>
void SecureZero(T (&array)[N]) noexcept {
    if constexpr (std::is_array_v<T>) {
        for (auto& row : array) {
            SecureZero(row);
        }
    } else {
        static_assert(std::is_integral_v<T>);
        volatile T* p = array;
        for (std::size_t i = 0; i < N; ++i) {
            p[i] = 0;
        }
    }
}

} // namespace zod::cipher_detail
