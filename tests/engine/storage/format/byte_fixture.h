// Helpers of the format tests: expected byte images are written as literal
// segments (one per field) and joined here, with runs of equal bytes for
// long reserved areas; and a check that an engine error carries the
// expected code and message.
#pragma once

#include "engine/foundation/core/ezod_exception.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

namespace zod::format_test {

using Bytes = std::vector<uint8_t>;

inline Bytes Concat(std::initializer_list<Bytes> parts) {
    Bytes all;
    for (const Bytes& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

inline Bytes Fill(size_t count, uint8_t value) { return Bytes(count, value); }

inline Bytes Text(const std::string& text) { return Bytes(text.begin(), text.end()); }

// Runs `action` and expects an EZODException with `code` and exactly
// `message` (the native-error suffix included).
inline void ExpectZODError(const std::function<void()>& action, int32_t code, const std::string& message) {
    try {
        action();
        ADD_FAILURE() << "no exception; expected " << message;
    } catch (const EZODException& e) {
        EXPECT_EQ(e.NativeError(), code) << e.Message();
        EXPECT_EQ(e.Message(), message);
    }
}

} // namespace zod::format_test
