// TProtection: the base of the cipher and hash classes. It gives every
// cipher and hash the same ways to process data under an action code: a
// buffer, a stream, a file, a string in a text format, or a block of bytes;
// an optional second protection object is chained behind it, and every
// buffer also passes through that one.
//
// Objects are shared through std::shared_ptr (the chain holds counted
// references). An object is used by one thread at a time; the chain must not
// be changed while a run is in progress.
//
// Action codes (what each class does with them is in its own header):
//   0 ActionEncode     cipher: encode          hash: XOR with a digest stream
//   1 ActionDecode     cipher: decode          hash: XOR with a digest stream
//   2 ActionReplace    cipher: encode          hash: replace data by digests
//   3 ActionCalculate  cipher: chaining only   hash: hash the data
//   4 ActionRandom     cipher: encode from a   hash: like 2 from a random
//                      random feedback               digest
// An object acts on a code only when the code is in its Actions set, which
// holds codes 0-7; a code above 7 is never acted on.
#pragma once

#include "platform/base/exception.h"
#include "platform/base/stream.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

namespace zod {

inline constexpr uint8_t ActionEncode = 0;
inline constexpr uint8_t ActionDecode = 1;
inline constexpr uint8_t ActionReplace = 2;
inline constexpr uint8_t ActionCalculate = 3;
inline constexpr uint8_t ActionRandom = 4;

// A set of action codes 0-7, one bit each.
class TActionSet {
public:
    constexpr TActionSet() = default;
    constexpr TActionSet(std::initializer_list<uint8_t> actions) {
        for (const uint8_t a : actions) Include(a);
    }
    static constexpr TActionSet FromBits(uint8_t bits) {
        TActionSet set;
        set.bits_ = bits;
        return set;
    }

    constexpr bool Contains(uint8_t action) const { return action < 8 && ((bits_ >> action) & 1) != 0; }
    // Codes above 7 are ignored.
    constexpr void Include(uint8_t action) {
        if (action < 8) bits_ = static_cast<uint8_t>(bits_ | (1u << action));
    }
    constexpr void Exclude(uint8_t action) {
        if (action < 8) bits_ = static_cast<uint8_t>(bits_ & ~(1u << action));
    }
    constexpr uint8_t Bits() const { return bits_; }
    friend constexpr bool operator==(TActionSet, TActionSet) = default;

private:
    uint8_t bits_ = 0;
};

// A chain of protection objects that would lead back to itself.
class EProtection : public platform::Exception {
public:
    using Exception::Exception;
};

class TProtection {
public:
    // Chains `protection` behind the new object (see SetProtection);
    // Actions := {0, 1, 2, 3, 4}.
    explicit TProtection(std::shared_ptr<TProtection> protection = nullptr);
    virtual ~TProtection();
    TProtection(const TProtection&) = delete;
    TProtection& operator=(const TProtection&) = delete;

    // The chained object, or nullptr.
    std::shared_ptr<TProtection> GetProtection() const { return protection_; }
    // Chains `value` (nullptr: none) behind this object, releasing the old
    // one. Nothing happens when `value` is already chained. Raises
    // EProtection "Circular Protection detected, Protection Object is
    // invalid." when the chain starting at `value` reaches this object.
    void SetProtection(std::shared_ptr<TProtection> value);

    TActionSet Actions() const { return actions_; }
    void SetActions(TActionSet actions) { actions_ = actions; }

    // The class name used in messages ("TProtection").
    virtual std::string_view ClassName() const;

    // Called before and after a run over a buffer, stream, file or string.
    // Base: passes the call to the chained object.
    virtual void StartAction(uint8_t action);
    virtual void FinishAction(uint8_t action);

    // Processes `buffer` in place under `action`. Base: the chained object's
    // result, or 0 without a chain.
    virtual int64_t ProcessBuffer(std::span<uint8_t> buffer, uint8_t action);

    // Processes `size` bytes of `source` from its position (size < 0: the
    // whole of `source`, whose position is first set to 0) in chunks of
    // 4096 bytes, between StartAction and FinishAction. For action 3 the
    // chunks are only read (until `size` bytes are done or a read returns
    // nothing); for every other action each chunk is written back to `dest`
    // (`source` when nullptr) from its position on; `source` and `dest` may
    // be the same stream. Reports progress (0, size), (done, size) after
    // each chunk and (0, 0) at the end. Nothing happens without `source`.
    // Raises what the streams and ProcessBuffer raise (EReadError when
    // `source` ends before `size` bytes), after FinishAction.
    virtual void ProcessStream(platform::TStream* source, platform::TStream* dest, uint8_t action, int64_t size = -1);

    // Processes a whole file. With a different destination name (compared
    // ignoring case; a blank name counts as none) or for action 3 the source
    // is opened for reading and shared, and the destination created anew
    // (for action 3 nothing is written); otherwise the source is processed
    // in place. A separate destination is cut at its final size. Raises the
    // file streams' errors and those of ProcessStream.
    virtual void ProcessFile(std::string_view sourceName, std::string_view destName, uint8_t action);

    // Processes the bytes of a string through ProcessStream. Action 1: the
    // source is first decoded from text format `formatId` (-1: the default
    // format) and the processed bytes are returned as they are. Other
    // actions: the source bytes are processed and returned in the text
    // format. An empty source gives an empty result. Raises EStringFormat
    // (string_format_registry.h) and what ProcessStream raises.
    virtual std::string ProcessString(std::string_view source, uint8_t action, int32_t formatId = -1);

    // StartAction, ProcessBuffer, FinishAction (also when ProcessBuffer
    // raises); returns buffer.size().
    virtual int64_t ProcessBytes(std::span<uint8_t> buffer, uint8_t action);

protected:
    // Passes (done, total) to the process-wide progress callback, if any.
    void Progress(int64_t done, int64_t total);

private:
    std::shared_ptr<TProtection> protection_;
    TActionSet actions_{ActionEncode, ActionDecode, ActionReplace, ActionCalculate, ActionRandom};
};

} // namespace zod
