// The session number the record and BLOB manager tests pass to the managers
// they drive (disk_record_manager_fixture.h, disk_blob_manager_fixture.h).
#pragma once

#include <cstdint>

namespace zod::testing {

inline constexpr int32_t kSession = 0;

} // namespace zod::testing
