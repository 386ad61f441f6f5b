// Little-endian loads and stores of fixed-width numbers at byte positions,
// for every on-disk structure of the storage engine. Each goes through
// memcpy, so a position need not be aligned, and swaps bytes on a
// big-endian host, so the stored form never depends on the machine.
// Pure inline functions; any thread may call them. The caller guarantees
// that sizeof(T) bytes exist at the position.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>
#include <type_traits>

namespace zod {

namespace little_endian_detail {

template <typename U>
constexpr U ReverseBytes(U value) noexcept {
    U result = 0;
    for (size_t i = 0; i < sizeof(U); ++i) {
        result = static_cast<U>((result << 8) | (value & 0xFF));
        value = static_cast<U>(value >> 8);
    }
    return result;
}

template <typename T>
using UnsignedOf = std::conditional_t<sizeof(T) == 1, uint8_t,
                   std::conditional_t<sizeof(T) == 2, uint16_t,
                   std::conditional_t<sizeof(T) == 4, uint32_t, uint64_t>>>;

} // namespace little_endian_detail

// The number of type T (an integer or a floating-point type of 1, 2, 4 or
// 8 bytes) stored little-endian at `p`.
template <typename T>
    requires(std::is_arithmetic_v<T> && (sizeof(T) == 1 || sizeof(T) == 2 || sizeof(T) == 4 || sizeof(T) == 8))
inline T LoadLE(const uint8_t* p) noexcept {
    using U = little_endian_detail::UnsignedOf<T>;
    U raw;
    std::memcpy(&raw, p, sizeof(U));
    if constexpr (std::endian::native == std::endian::big) raw = little_endian_detail::ReverseBytes(raw);
    T value;
    std::memcpy(&value, &raw, sizeof(T));
    return value;
}

// Stores `value` little-endian at `p` (sizeof(T) bytes).
template <typename T>
    requires(std::is_arithmetic_v<T> && (sizeof(T) == 1 || sizeof(T) == 2 || sizeof(T) == 4 || sizeof(T) == 8))
inline void StoreLE(uint8_t* p, T value) noexcept {
    using U = little_endian_detail::UnsignedOf<T>;
    U raw;
    std::memcpy(&raw, &value, sizeof(T));
    if constexpr (std::endian::native == std::endian::big) raw = little_endian_detail::ReverseBytes(raw);
    std::memcpy(p, &raw, sizeof(U));
}

} // namespace zod
