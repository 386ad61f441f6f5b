// MakeUniqueName (see unique_name.h).
#include "engine/foundation/arrays/unique_name.h"

#include "platform/guid/guid.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace zod {

std::string MakeUniqueName(std::string_view prefix) {
    // One random GUID per process; each name takes it with D2 and the last
    // six bytes replaced by the name's number in the process (64 bits), so
    // that names of one process differ there and names of two processes in
    // the random rest (58 bits besides the version and variant). The
    // system's random source, a system call, is read once instead of for
    // each of the many names a query makes for its temporary tables and
    // indexes.
    // The text is the base GUID's, formatted once, with the hex digits of
    // D2 and D4[2..7] written in place: "{D1-D2-D3-D4[0..1]-D4[2..7]}",
    // upper case, D2 at 10..13 and D4[2..7] at 25..36.
    static const platform::TGUID base = platform::CreateGuid();
    static const std::string baseText = platform::GuidToString(base);
    static std::atomic<uint64_t> counter{0};
    constexpr std::string_view kHexDigits = "0123456789ABCDEF";
    constexpr std::size_t kD2At = 10;
    constexpr std::size_t kD4TailAt = 25;
    constexpr std::size_t kD4TailDigits = 12;
    uint64_t number = counter.fetch_add(1, std::memory_order_relaxed);
    std::string name;
    name.reserve(prefix.size() + baseText.size());
    name.append(prefix);
    const std::size_t at = name.size();
    name.append(baseText);
    for (std::size_t k = kD4TailDigits; k-- > 0; number >>= 4) name[at + kD4TailAt + k] = kHexDigits[number & 0xF];
    for (std::size_t k = 4; k-- > 0; number >>= 4) name[at + kD2At + k] = kHexDigits[number & 0xF];
    return name;
}

} // namespace zod
