// The carry-less range coder of the PPM coder: 32-bit low and range,
// TOP = 2^24, BOT = 2^15. After every symbol the coder normalises: while the
// top byte of low is settled ((low XOR (low + range)) < TOP), or the range
// has fallen below BOT (then it is cut to (-low) AND (BOT - 1), which
// settles the top byte), it moves one byte out and shifts low and range left
// by 8. The encoder ends by flushing the four bytes of low.
// Internal to the PPM model; one coder per compression call.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace zod {

inline constexpr uint32_t PpmRangeTop = uint32_t{1} << 24;
inline constexpr uint32_t PpmRangeBot = uint32_t{1} << 15;

// Writes into a caller's buffer and never past it: output that does not fit
// marks the coder failed, as does a symbol the range cannot represent.
class PpmRangeEncoder {
public:
    explicit PpmRangeEncoder(std::span<uint8_t> out) : out_(out) {}

    // Codes the interval [lowCount, highCount) of a total of `scale`.
    void Encode(uint32_t lowCount, uint32_t highCount, uint32_t scale) {
        range_ /= scale;
        if (range_ == 0) failed_ = true;
        low_ += lowCount * range_;
        range_ *= highCount - lowCount;
    }
    // The same with a total of 2^shift.
    void EncodeShift(uint32_t lowCount, uint32_t highCount, int shift) {
        range_ >>= shift;
        low_ += lowCount * range_;
        range_ *= highCount - lowCount;
    }
    void Normalize() {
        while (!failed_ && ((low_ ^ (low_ + range_)) < PpmRangeTop || (range_ < PpmRangeBot && CutRange()))) {
            Put(static_cast<uint8_t>(low_ >> 24));
            range_ <<= 8;
            low_ <<= 8;
        }
    }
    void Flush() {
        for (int i = 0; i < 4; ++i) {
            Put(static_cast<uint8_t>(low_ >> 24));
            low_ <<= 8;
        }
    }
    bool Failed() const { return failed_; }
    size_t Written() const { return pos_; }

private:
    bool CutRange() {
        range_ = (0u - low_) & (PpmRangeBot - 1);
        return true;
    }
    void Put(uint8_t b) {
        if (pos_ < out_.size())
            out_[pos_++] = b;
        else
            failed_ = true;
    }

    std::span<uint8_t> out_;
    size_t pos_ = 0;
    uint32_t low_ = 0;
    uint32_t range_ = 0xFFFFFFFFu;
    bool failed_ = false;
};

// Reads from a caller's buffer and never past it: reading beyond the end
// sets every bit of the code register. A count outside the coded total marks the stream corrupt.
class PpmRangeDecoder {
public:
    explicit PpmRangeDecoder(std::span<const uint8_t> in) : in_(in) {
        for (int i = 0; i < 4; ++i) code_ = (code_ << 8) | Next();
    }

    // The count within a total of `scale` that the code register points at;
    // `scale` when the stream is corrupt (the caller then fails).
    uint32_t GetCount(uint32_t scale) {
        range_ /= scale;
        if (range_ == 0) return Corrupt(scale);
        const uint32_t count = (code_ - low_) / range_;
        return count < scale ? count : Corrupt(scale);
    }
    uint32_t GetCountShift(int shift) {
        range_ >>= shift;
        const uint32_t count = (code_ - low_) / range_;
        const uint32_t scale = uint32_t{1} << shift;
        return count < scale ? count : Corrupt(scale);
    }
    // Removes the decoded interval [lowCount, highCount).
    void Remove(uint32_t lowCount, uint32_t highCount) {
        low_ += lowCount * range_;
        range_ *= highCount - lowCount;
    }
    void Normalize() {
        if (range_ == 0) { // only after a corrupt count; never loop on it
            corrupt_ = true;
            return;
        }
        while ((low_ ^ (low_ + range_)) < PpmRangeTop || (range_ < PpmRangeBot && CutRange())) {
            code_ = (code_ << 8) | Next();
            range_ <<= 8;
            low_ <<= 8;
        }
    }
    bool Corrupt() const { return corrupt_; }

private:
    uint32_t Corrupt(uint32_t scale) {
        corrupt_ = true;
        return scale;
    }
    bool CutRange() {
        range_ = (0u - low_) & (PpmRangeBot - 1);
        return true;
    }
    uint32_t Next() { return pos_ < in_.size() ? in_[pos_++] : 0xFFFFFFFFu; }

    std::span<const uint8_t> in_;
    size_t pos_ = 0;
    uint32_t low_ = 0;
    uint32_t range_ = 0xFFFFFFFFu;
    uint32_t code_ = 0;
    bool corrupt_ = false;
};

} // namespace zod
