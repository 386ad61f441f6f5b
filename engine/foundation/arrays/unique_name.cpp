// MakeUniqueName (see unique_name.h).
#include "engine/foundation/arrays/unique_name.h"

#include "platform/guid/guid.h"

namespace zod {

std::string MakeUniqueName(std::string_view prefix) {
    return std::string(prefix) + platform::GuidToString(platform::CreateGuid());
}

} // namespace zod
