// The tests' LZRW1/KH compressor: a greedy coder with one hash table of
// the last position of each three-byte prefix.
#include "tests/shell/lzrw1kh_test_compressor.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <stdexcept>

namespace shell::testing {
namespace {

constexpr size_t kLzrwTestMaxOffset = 4095;
constexpr size_t kLzrwTestMaxCopy = 18;
constexpr size_t kLzrwTestMinRun = 16;
constexpr size_t kLzrwTestMaxRun = 15 * 256 + 255 + 16;

class LzrwTestOutput {
public:
    explicit LzrwTestOutput(std::vector<uint8_t>& out) : out_(out) {}

    // Reserves the control word of a group before its first item.
    void BeginItem(bool copyOrRun) {
        if (items_ % 16 == 0) {
            control_ = out_.size();
            out_.push_back(0);
            out_.push_back(0);
        }
        if (copyOrRun) {
            const unsigned bit = 0x8000u >> (items_ % 16);
            out_[control_] = static_cast<uint8_t>(out_[control_] | (bit >> 8));
            out_[control_ + 1] = static_cast<uint8_t>(out_[control_ + 1] | (bit & 0xFF));
        }
        ++items_;
    }

private:
    std::vector<uint8_t>& out_;
    size_t control_ = 0;
    size_t items_ = 0;
};

} // namespace

std::vector<uint8_t> Lzrw1KHCompressForTest(std::span<const uint8_t> input, Lzrw1KHItems items) {
    if (input.size() > 32768) throw std::invalid_argument("an LZRW1/KH block holds at most 32,768 bytes");
    std::vector<uint8_t> out = {0x40};
    LzrwTestOutput items_out(out);
    std::array<int32_t, 4096> last;
    last.fill(-1);
    const size_t n = input.size();
    size_t i = 0;
    while (i < n) {
        if (items.runs) {
            size_t run = 1;
            while (i + run < n && run < kLzrwTestMaxRun && input[i + run] == input[i]) ++run;
            if (run >= kLzrwTestMinRun) {
                const size_t extra = run - kLzrwTestMinRun;
                items_out.BeginItem(true);
                out.push_back(0);
                out.push_back(static_cast<uint8_t>(extra >> 8));
                out.push_back(static_cast<uint8_t>(extra & 0xFF));
                out.push_back(input[i]);
                i += run;
                continue;
            }
        }
        if (items.copies && i + 3 <= n) {
            const size_t hash = ((input[i] << 4) ^ (input[i + 1] << 2) ^ input[i + 2]) & 0xFFF;
            const int32_t candidate = last[hash];
            last[hash] = static_cast<int32_t>(i);
            if (candidate >= 0 && i - static_cast<size_t>(candidate) <= kLzrwTestMaxOffset) {
                const size_t from = static_cast<size_t>(candidate);
                size_t length = 0;
                while (length < kLzrwTestMaxCopy && i + length < n && input[from + length] == input[i + length])
                    ++length;
                if (length >= 3) {
                    const size_t offset = i - from;
                    items_out.BeginItem(true);
                    out.push_back(static_cast<uint8_t>(offset >> 4));
                    out.push_back(static_cast<uint8_t>(((offset & 0x0F) << 4) | (length - 3)));
                    i += length;
                    continue;
                }
            }
        }
        items_out.BeginItem(false);
        out.push_back(input[i]);
        ++i;
    }
    if (items.storeWhenLarger && out.size() > n) {
        out.assign(1, 0x80);
        out.insert(out.end(), input.begin(), input.end());
    }
    return out;
}

std::vector<uint8_t> OldSegmentForTest(std::span<const uint8_t> data, Lzrw1KHItems items) {
    std::vector<uint8_t> blocks;
    const auto put32 = [](std::vector<uint8_t>& to, uint32_t v) {
        for (int k = 0; k < 4; ++k) to.push_back(static_cast<uint8_t>(v >> (8 * k)));
    };
    for (size_t start = 0; start < data.size(); start += 32768) {
        const auto block = Lzrw1KHCompressForTest(data.subspan(start, std::min<size_t>(32768, data.size() - start)), items);
        put32(blocks, static_cast<uint32_t>(block.size()));
        blocks.insert(blocks.end(), block.begin(), block.end());
    }
    std::vector<uint8_t> segment = {'E', 'C', 'S', 0};
    put32(segment, static_cast<uint32_t>(blocks.size()));
    segment.insert(segment.end(), blocks.begin(), blocks.end());
    return segment;
}

} // namespace shell::testing
