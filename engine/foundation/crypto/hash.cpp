// THash: the hashing protocol's base and the hash actions of the
// protection framework (see hash.h).
#include "engine/foundation/crypto/hash.h"

#include "engine/foundation/crypto/random_fill.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace zod {

// Maps the protection framework's buffer actions onto the hashing protocol and gives that protocol
// empty defaults. StartAction begins a digest, ProcessBuffer drives the virtual Update, Finish and
// Digest, and FinishAction completes or restarts the hash. Digest state carries over from one
// ProcessBuffer call to the next, so the calls of one action form a single chained stream.
THash::THash(std::shared_ptr<TProtection> protection) : TProtection(std::move(protection)) {}

THash::~THash() = default;

std::string_view THash::ClassName() const { return "THash"; }

void THash::StartAction(uint8_t action) {
    Start();
    // The fill has to follow Start, which in descendants resets the state that Digest exposes. The
    // random bytes then act as the chaining state for the first chunk.
    if (action == ActionRandom) RandomFill(Digest());
    TProtection::StartAction(action);
}

void THash::FinishAction(uint8_t action) {
    TProtection::FinishAction(action);
    if (action == ActionCalculate) {
        Finish();
    } else {
        Start();
    }
}

int64_t THash::ProcessBuffer(std::span<uint8_t> buffer, uint8_t action) {
    // Encoding runs the chained object first and the XOR second; decoding must undo them in
    // reverse order, so there the chained object waits until the end.
    if (action != ActionDecode) TProtection::ProcessBuffer(buffer, action);
    // A negative size would become a huge size_t, and a zero size would keep the chunk loops below
    // from advancing, hence the clamp here and the test for > 0.
    const auto digestSize = static_cast<size_t>(std::max(DigestSize(), 0));
    if (Actions().Contains(action) && !buffer.empty() && digestSize > 0) {
        switch (action) {
        case ActionReplace:
        case ActionRandom:
            for (size_t at = 0; at < buffer.size(); at += digestSize) {
                // With a 16-byte digest, 20 bytes split into chunks of 16 and 4, and the last
                // chunk takes only the first 4 digest bytes.
                const std::span<uint8_t> chunk = buffer.subspan(at, std::min(digestSize, buffer.size() - at));
                Update(chunk);
                Finish();
                std::memcpy(chunk.data(), Digest().data(), chunk.size());
            }
            break;
        case ActionCalculate:
            Update(buffer);
            break;
        case ActionEncode:
        case ActionDecode: {
            std::array<uint8_t, 64> previous{};
            for (size_t at = 0; at < buffer.size(); at += digestSize) {
                const std::span<uint8_t> chunk = buffer.subspan(at, std::min(digestSize, buffer.size() - at));
                // The digest is hashed into itself; a copy keeps the input
                // fixed while Update compresses into the state it came from.
                const std::span<uint8_t> digest = Digest();
                const size_t n = std::min(digest.size(), previous.size());
                std::memcpy(previous.data(), digest.data(), n);
                Update(std::span<const uint8_t>(previous.data(), n));
                Finish();
                const std::span<uint8_t> next = Digest();
                // XOR with the same stream restores the data. A short chunk still uses up a whole
                // digest, so decoding must split its buffers as encoding did unless the splits
                // fall on multiples of the digest size.
                for (size_t i = 0; i < chunk.size(); ++i) chunk[i] ^= next[i];
            }
            break;
        }
        default:
            break;
        }
    }
    if (action == ActionDecode) TProtection::ProcessBuffer(buffer, action);
    return static_cast<int64_t>(buffer.size());
}

std::span<const uint8_t> THash::TestVector() const { return {}; }
void THash::Start() { Notify(true); }
void THash::Update(std::span<const uint8_t>) {}
void THash::Finish() { Notify(false); }
std::span<uint8_t> THash::Digest() { return {}; }
int32_t THash::DigestSize() const { return 0; }
void THash::Notify(bool) {}

const THashClass& THash::Class() {
    static const THashClass cls{"THash", 0, [] { return std::make_shared<THash>(); }};
    return cls;
}

} // namespace zod
