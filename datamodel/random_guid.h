// CreateRandomGuid: random GUIDs (version 4, RFC 4122 variant) from the
// system's cryptographic random source, for the session GUID of each run and
// the GUID of every new return. Their text form is platform::GuidToString.
// Any thread may call it.
#pragma once

#include "platform/guid/guid.h"

#include <cstdint>
#include <functional>
#include <span>

namespace datamodel {

// Fills its argument with random bytes; raises on failure.
using RandomByteSource = std::function<void(std::span<std::uint8_t>)>;

// Sets `guid` to a new random GUID. On failure `guid` holds 16 zero bytes and
// a platform::Exception "Failed to generate cryptography random bytes" is
// raised.
void CreateRandomGuid(platform::TGUID& guid);

// The same with the random bytes taken from `source` (tests use this to make
// the source fail or to fix its bytes).
void CreateRandomGuid(platform::TGUID& guid, const RandomByteSource& source);

} // namespace datamodel
