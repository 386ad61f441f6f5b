// MakeUniqueName (see unique_name.h).
#include "engine/foundation/arrays/unique_name.h"

#include "platform/guid/guid.h"

#include <atomic>
#include <cstdint>

namespace zod {

std::string MakeUniqueName(std::string_view prefix) {
    // One random GUID per process; each name takes it with D2 and the last
    // six bytes replaced by the name's number in the process (64 bits), so
    // that names of one process differ there and names of two processes in
    // the random rest (58 bits besides the version and variant). The
    // system's random source, a system call, is read once instead of for
    // each of the many names a query makes for its temporary tables and
    // indexes.
    static const platform::TGUID base = platform::CreateGuid();
    static std::atomic<uint64_t> counter{0};
    uint64_t number = counter.fetch_add(1, std::memory_order_relaxed);
    platform::TGUID guid = base;
    for (int i = 7; i >= 2; --i) {
        guid.D4[static_cast<std::size_t>(i)] = static_cast<uint8_t>(number);
        number >>= 8;
    }
    guid.D2 = static_cast<uint16_t>(number);
    return std::string(prefix) + platform::GuidToString(guid);
}

} // namespace zod
