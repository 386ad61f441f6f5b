// TFileStream (see file_stream.h).
#include "platform/files/file_stream.h"

#include "platform/base/format.h"
#include "platform/files/file_errors.h"

namespace platform {

TFileStream::TFileStream(const std::string& fileName, uint16_t mode) : fileName_(fileName) {
    try {
        handle_ = mode == fmCreate ? FileHandle::Create(fileName) : FileHandle::Open(fileName, mode);
    } catch (const EInOutError& e) {
        const std::string reason = SystemErrorMessage(e.ErrorCode());
        if (mode == fmCreate) throw EFCreateError(Format("Cannot create file \"%s\". %s", fileName, reason));
        throw EFOpenError(Format("Cannot open file \"%s\". %s", fileName, reason));
    }
}

int64_t TFileStream::GetSize() { return handle_.GetSize(); }

void TFileStream::SetSize(int64_t newSize) {
    handle_.Seek(newSize, soFromBeginning);
    handle_.SetEndOfFile();
}

int32_t TFileStream::Read(void* buffer, int32_t count) { return handle_.Read(buffer, count); }

int32_t TFileStream::Write(const void* buffer, int32_t count) { return handle_.Write(buffer, count); }

int64_t TFileStream::Seek(int64_t offset, int origin) { return handle_.Seek(offset, origin); }

} // namespace platform
