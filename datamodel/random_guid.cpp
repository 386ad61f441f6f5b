// Random GUIDs from the hash unit's random bytes (see random_guid.h).
#include "datamodel/random_guid.h"

#include "platform/base/exception.h"
#include "platform/hash/random_bytes.h"

#include <array>

namespace datamodel {

void CreateRandomGuid(platform::TGUID& guid) {
    CreateRandomGuid(guid, [](std::span<std::uint8_t> bytes) { platform::RandomBytes(bytes); });
}

void CreateRandomGuid(platform::TGUID& guid, const RandomByteSource& source) {
    guid = platform::TGUID{};
    std::array<std::uint8_t, 16> bytes{};
    try {
        source(bytes);
    } catch (const std::exception&) {
        throw platform::Exception("Failed to generate cryptography random bytes");
    }
    guid = platform::GuidFromRandomBytes(bytes);
}

} // namespace datamodel
