// TProtection: chaining, actions and the buffer, stream, string and byte
// runs (see protection.h). ProcessFile is in protection_file.cpp.
#include "engine/foundation/crypto/protection.h"

#include "engine/foundation/crypto/protection_settings.h"
#include "engine/foundation/crypto/secure_wipe.h"
#include "engine/foundation/crypto/string_format_registry.h"

#include <algorithm>
#include <array>

namespace zod {

namespace {

// Runs bytes through a chain of linked objects: the base StartAction, ProcessBuffer and
// FinishAction only forward to the next link, so overrides supply the real work. ProcessStream
// feeds a stream through in chunks, and ProcessString is built on it by way of a memory stream,
// while ProcessBytes hands the caller's memory to ProcessBuffer in one piece. Both run paths call
// StartAction first and FinishAction last, also when processing raises.
constexpr int32_t kChunkSize = 4096;

} // namespace

TProtection::TProtection(std::shared_ptr<TProtection> protection) { SetProtection(std::move(protection)); }

TProtection::~TProtection() = default;

void TProtection::SetProtection(std::shared_ptr<TProtection> value) {
    if (value == protection_) return;
    // Walks the chain that starts at the new value before anything is changed, so a refused call
    // keeps the old link. If A already chains B, B.SetProtection(A) visits A, then finds B and
    // raises; chaining an object to itself fails on the first step. Links are set only here, so
    // the walk always reaches an end.
    for (const TProtection* p = value.get(); p != nullptr; p = p->protection_.get()) {
        if (p == this) throw EProtection("Circular Protection detected, Protection Object is invalid.");
    }
    protection_ = std::move(value);
}

std::string_view TProtection::ClassName() const { return "TProtection"; }

void TProtection::StartAction(uint8_t action) {
    if (protection_) protection_->StartAction(action);
}

void TProtection::FinishAction(uint8_t action) {
    if (protection_) protection_->FinishAction(action);
}

int64_t TProtection::ProcessBuffer(std::span<uint8_t> buffer, uint8_t action) {
    return protection_ ? protection_->ProcessBuffer(buffer, action) : 0;
}

void TProtection::Progress(int64_t done, int64_t total) {
    // Holding the shared pointer keeps the function alive during the call, even if another thread
    // replaces the callback meanwhile.
    const auto callback = ProtectionProgress();
    if (callback) (*callback)(*this, done, total);
}

void TProtection::ProcessStream(platform::TStream* source, platform::TStream* dest, uint8_t action, int64_t size) {
    if (source == nullptr) return;
    if (dest == nullptr) dest = source;
    if (size < 0) {
        source->SetPosition(0);
        size = source->GetSize();
    }
    // Stays outside the try block: a StartAction that raises is not followed by FinishAction.
    StartAction(action);
    std::array<uint8_t, kChunkSize> chunk{};
    try {
        Progress(0, size);
        int64_t done = 0;
        if (action == ActionCalculate) {
            while (done < size) {
                const auto want = static_cast<int32_t>(std::min<int64_t>(kChunkSize, size - done));
                const int32_t got = source->Read(chunk.data(), want);
                // A source that ends early just ends the calculation here, whereas ReadBuffer in
                // the other branch raises.
                if (got <= 0) break;
                ProcessBuffer(std::span<uint8_t>(chunk.data(), static_cast<size_t>(got)), action);
                done += got;
                Progress(done, size);
            }
        } else {
            // Separate read and write positions, so that source and
            // destination may be one stream.
            int64_t readPos = source->GetPosition();
            int64_t writePos = dest->GetPosition();
            while (done < size) {
                const auto n = static_cast<int32_t>(std::min<int64_t>(kChunkSize, size - done));
                source->SetPosition(readPos);
                source->ReadBuffer(chunk.data(), n);
                readPos += n;
                ProcessBuffer(std::span<uint8_t>(chunk.data(), static_cast<size_t>(n)), action);
                // With one shared stream the read has moved the position past the chunk, so
                // without this seek the result would overwrite the next chunk. A run of 10000
                // bytes rewrites 0-4095, 4096-8191 and 8192-9999.
                dest->SetPosition(writePos);
                dest->WriteBuffer(chunk.data(), n);
                writePos += n;
                done += n;
                Progress(done, size);
            }
        }
    } catch (...) {
        Progress(0, 0);
        SecureZero(chunk);
        FinishAction(action);
        throw;
    }
    Progress(0, 0);
    SecureZero(chunk);
    FinishAction(action);
}

std::string TProtection::ProcessString(std::string_view source, uint8_t action, int32_t formatId) {
    if (source.empty()) return {};
    const std::string bytes = action == ActionDecode ? FromFormat(source, formatId) : std::string(source);
    platform::TMemoryStream stream;
    for (size_t at = 0; at < bytes.size();) {
        // Pieces of at most 2^30 bytes keep the count within int32_t for longer strings.
        const auto n = static_cast<int32_t>(std::min<size_t>(bytes.size() - at, 1u << 30));
        stream.WriteBuffer(bytes.data() + at, n);
        at += static_cast<size_t>(n);
    }
    // The size of -1 also rewinds the stream, which the writes above left at its end.
    ProcessStream(&stream, &stream, action, -1);
    std::string result(reinterpret_cast<const char*>(stream.Memory()), static_cast<size_t>(stream.GetSize()));
    SecureZero(std::span<uint8_t>(stream.Memory(), static_cast<size_t>(stream.GetSize())));
    if (action == ActionDecode) return result;
    return ToFormat(result, formatId);
}

int64_t TProtection::ProcessBytes(std::span<uint8_t> buffer, uint8_t action) {
    StartAction(action);
    try {
        ProcessBuffer(buffer, action);
    } catch (...) {
        FinishAction(action);
        throw;
    }
    FinishAction(action);
    return static_cast<int64_t>(buffer.size());
}

} // namespace zod
