// CreateRandomGuid: version and variant of every result, distinct results,
// the 38-character text, the byte layout, and a failing random source.
#include "datamodel/random_guid.h"

#include "platform/base/exception.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace datamodel {
namespace {

TEST(RandomGuid, VersionFourVariantOneAndDistinct) {
    std::set<std::string> seen;
    for (int i = 0; i < 500; ++i) {
        platform::TGUID guid;
        CreateRandomGuid(guid);
        const std::string text = platform::GuidToString(guid);
        ASSERT_EQ(text.size(), 38u); // the width of the session table's MyGuid column
        EXPECT_EQ(text[15], '4') << text;
        EXPECT_NE(std::string("89AB").find(text[20]), std::string::npos) << text;
        seen.insert(text);
    }
    EXPECT_EQ(seen.size(), 500u);
}

TEST(RandomGuid, BytesFromTheSourceInMemoryLayout) {
    // Byte 7 (high byte of D3) and byte 8 (D4[0]) carry version and variant.
    platform::TGUID guid;
    CreateRandomGuid(guid, [](std::span<std::uint8_t> bytes) {
        for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<std::uint8_t>(0xF0 + i);
    });
    EXPECT_EQ(platform::GuidToString(guid), "{F3F2F1F0-F5F4-47F6-B8F9-FAFBFCFDFEFF}");
}

TEST(RandomGuid, FailingSourceLeavesZeroBytesAndRaises) {
    platform::TGUID guid;
    guid.D1 = 0x12345678;
    guid.D4[7] = 0x9A;
    try {
        CreateRandomGuid(guid, [](std::span<std::uint8_t> bytes) {
            bytes[0] = 0xFF; // a partial fill must not leak into the result
            throw platform::Exception("Could not generate random bytes");
        });
        FAIL() << "no exception";
    } catch (const platform::Exception& e) {
        EXPECT_EQ(e.Message(), "Failed to generate cryptography random bytes");
    }
    EXPECT_EQ(guid, platform::TGUID{});
}

} // namespace
} // namespace datamodel
