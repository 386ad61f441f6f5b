// Checked stream routines and temporary file names (see stream_routines.h).
#include "engine/foundation/streams/stream_routines.h"

#include "engine/foundation/core/ezod_exception.h"
#include "platform/files/temp_files.h"

namespace zod {

// The position before a transfer is worked out afterwards from the bytes
// moved, which spares every successful call a seek.

void SaveDataToStream(const void* data, int32_t size, platform::TStream& stream, int32_t nativeCode) {
    // A partial write counts as failure too, and the bytes already written are not taken back.
    const int32_t written = stream.Write(data, size);
    if (written != size) {
        // With 30 of 100 bytes written and the stream now at 130, the reported position is 100. A
        // negative result counts as nothing moved.
        const int64_t before = stream.GetPosition() - (written > 0 ? written : 0);
        throw EZODException::CreateFmt(
            nativeCode, "Cannot write to stream. Position = %d, Stream size = %d, Block size = %d, Bytes Write = %d",
            before, stream.GetSize(), size, written);
    }
}

// Succeeds only when the full size arrives, so a stream that ends early raises; `data` may then
// already hold the first bytes.
void LoadDataFromStream(void* data, int32_t size, platform::TStream& stream, int32_t nativeCode) {
    const int32_t read = stream.Read(data, size);
    if (read != size) {
        const int64_t before = stream.GetPosition() - (read > 0 ? read : 0);
        throw EZODException::CreateFmt(
            nativeCode, "Cannot read from stream. Position = %d, Stream size = %d, Block size = %d, Bytes Read = %d",
            before, stream.GetSize(), size, read);
    }
}

void SetStreamPosition(platform::TStream& stream, int32_t nativeCode, int64_t position) {
    // Taken before the seek, unlike in the transfers above, because the old position cannot be
    // worked out from a failed seek.
    const int64_t before = stream.GetPosition();
    // The position that Seek answers decides success, so landing anywhere else raises.
    if (stream.Seek(position, platform::soFromBeginning) != position)
        throw EZODException::CreateFmt(nativeCode, "Cannot set stream position to %d. Position = %d, Size = %d",
                                       position, before, stream.GetSize());
}

std::string GetTemporaryFileName() { return platform::GetTempFileName(platform::GetTempPath(), "ZOD"); }

} // namespace zod
