// Process-wide settings of the cipher and hash framework: whether a key
// longer than a cipher's key size is an error, the string format used when
// format id -1 is asked for, and the progress callback of stream runs.
// Any thread may read or change them; each read sees a whole value.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

namespace zod {

class TProtection;

// Called during TProtection::ProcessStream as (object, done, total); (0, 0)
// announces the end of a run.
using TProtectionProgress = std::function<void(TProtection& sender, int64_t done, int64_t total)>;

// The default string format id: 4196 (MIME Base 64) at start.
int32_t DefaultStringFormatId();
void SetDefaultStringFormatId(int32_t formatId);

// Whether TCipher::Init raises on a key longer than the cipher's key size
// (ECipherException code 2) instead of cutting it; False at start.
bool StrictKeySize();
void SetStrictKeySize(bool strict);

// The progress callback; none at start. An empty function removes it.
void SetProtectionProgress(TProtectionProgress progress);
// The installed callback (nullptr when none); callers keep the copy for a run.
std::shared_ptr<const TProtectionProgress> ProtectionProgress();

} // namespace zod
