// Builds the bytes of enhanced metafiles for the tests and benchmarks of the
// form-image reader and player, record by record, straight from the
// published record layouts (independent of the program's own writer). The
// header is the 108-byte form by default (with the micrometre size) and
// describes a reference device of 1000 pixels per inch; Bytes() fills in
// the header's sizes and counts and appends the end-of-file record.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform::print::testing {

inline void PutEmfUInt32At(std::vector<uint8_t>& bytes, size_t offset, uint32_t value) {
    for (size_t i = 0; i < 4; ++i) bytes[offset + i] = static_cast<uint8_t>(value >> (8 * i));
}

// A colour as the records hold it.
constexpr uint32_t EmfRgb(uint8_t r, uint8_t g, uint8_t b) {
    return uint32_t{r} | (uint32_t{g} << 8) | (uint32_t{b} << 16);
}

class EmfBuilder {
public:
    struct Options {
        double WidthInches = 8.5;
        double HeightInches = 11.0;
        uint16_t Handles = 8;
        bool Micrometers = true; // false: the 88-byte header
        int32_t DeviceX = 8500, DeviceY = 11000;
        int32_t MillimetersX = 216, MillimetersY = 279;
        int32_t MicrometersX = 215900, MicrometersY = 279400;
    };

    EmfBuilder() : EmfBuilder(Options{}) {}
    explicit EmfBuilder(const Options& options) : options_(options) {}

    // A record of `type` with the given 32-bit words after its type and size.
    EmfBuilder& Record(uint32_t type, std::initializer_list<uint32_t> words) {
        return Record(type, std::vector<uint32_t>(words));
    }
    EmfBuilder& Record(uint32_t type, const std::vector<uint32_t>& words) {
        last_ = records_.size();
        Word(type);
        Word(static_cast<uint32_t>(8 + 4 * words.size()));
        for (uint32_t w : words) Word(w);
        ++count_;
        return *this;
    }

    EmfBuilder& Polyline(const std::vector<std::pair<int32_t, int32_t>>& points) {
        std::vector<uint32_t> words = {0, 0, 0, 0, static_cast<uint32_t>(points.size())};
        for (const auto& [x, y] : points) {
            words.push_back(static_cast<uint32_t>(x));
            words.push_back(static_cast<uint32_t>(y));
        }
        return Record(4, words);
    }
    EmfBuilder& Polyline16(const std::vector<std::pair<int16_t, int16_t>>& points) {
        std::vector<uint32_t> words = {0, 0, 0, 0, static_cast<uint32_t>(points.size())};
        for (const auto& [x, y] : points)
            words.push_back(static_cast<uint16_t>(x) | (static_cast<uint32_t>(static_cast<uint16_t>(y)) << 16));
        return Record(87, words);
    }
    EmfBuilder& SetBkMode(uint32_t mode) { return Record(18, {mode}); }
    EmfBuilder& SetTextAlign(uint32_t flags) { return Record(22, {flags}); }
    EmfBuilder& SetTextColor(uint32_t color) { return Record(24, {color}); }
    EmfBuilder& SetBkColor(uint32_t color) { return Record(25, {color}); }
    EmfBuilder& MoveTo(int32_t x, int32_t y) { return Record(27, {U(x), U(y)}); }
    EmfBuilder& LineTo(int32_t x, int32_t y) { return Record(54, {U(x), U(y)}); }
    EmfBuilder& SaveDC() { return Record(33, {}); }
    EmfBuilder& RestoreDC(int32_t level) { return Record(34, {U(level)}); }
    EmfBuilder& SetWorldTransform(float m11, float m12, float m21, float m22, float dx, float dy) {
        return Record(35, {F(m11), F(m12), F(m21), F(m22), F(dx), F(dy)});
    }
    EmfBuilder& ModifyWorldTransform(float m11, float m12, float m21, float m22, float dx, float dy, uint32_t mode) {
        return Record(36, {F(m11), F(m12), F(m21), F(m22), F(dx), F(dy), mode});
    }
    EmfBuilder& SelectObject(uint32_t handle) { return Record(37, {handle}); }
    EmfBuilder& SelectStock(uint32_t number) { return Record(37, {0x80000000u | number}); }
    EmfBuilder& DeleteObject(uint32_t handle) { return Record(40, {handle}); }
    // A pen of `width` logical units.
    EmfBuilder& CreatePen(uint32_t handle, uint32_t style, int32_t width, uint32_t color) {
        return Record(38, {handle, style, U(width), 0, color});
    }
    EmfBuilder& CreateBrush(uint32_t handle, uint32_t style, uint32_t color) {
        return Record(39, {handle, style, color, 0});
    }
    // A font of `height` (negative: character height) with the whole
    // 92-byte logical font.
    EmfBuilder& CreateFont(uint32_t handle, int32_t height, std::u16string_view face, int32_t weight = 400,
                           bool italic = false, int32_t escapement = 0) {
        std::vector<uint32_t> words = {handle, U(height), 0, U(escapement), U(escapement), U(weight),
                                       italic ? 1u : 0u, 0};
        std::u16string name(face.substr(0, 32));
        name.resize(32, u'\0');
        for (size_t i = 0; i < 32; i += 2) words.push_back(name[i] | (static_cast<uint32_t>(name[i + 1]) << 16));
        return Record(82, words);
    }
    EmfBuilder& Rectangle(int32_t left, int32_t top, int32_t right, int32_t bottom) {
        return Record(43, {U(left), U(top), U(right), U(bottom)});
    }
    // A text record with the text right after the 76 fixed bytes.
    EmfBuilder& TextOut(int32_t x, int32_t y, std::u16string_view text, uint32_t options = 0) {
        std::vector<uint32_t> words = {0, 0, 0, 0, 1, F(1), F(1), U(x), U(y), static_cast<uint32_t>(text.size()),
                                       76, options, 0, 0, 0, 0, 0};
        for (size_t i = 0; i < text.size(); i += 2) {
            const uint32_t high = i + 1 < text.size() ? text[i + 1] : 0;
            words.push_back(text[i] | (high << 16));
        }
        return Record(84, words);
    }

    // The offset in Bytes() of the last record added.
    size_t LastOffset() const { return HeaderSize() + last_; }
    size_t HeaderSize() const { return options_.Micrometers ? 108 : 88; }

    // The image: header, records, and the end-of-file record unless
    // `withEnd` is false.
    std::vector<uint8_t> Bytes(bool withEnd = true) const {
        std::vector<uint8_t> out;
        const auto put = [&out](uint32_t w) {
            for (int s = 0; s < 32; s += 8) out.push_back(static_cast<uint8_t>(w >> s));
        };
        const uint32_t frameRight = static_cast<uint32_t>(options_.WidthInches * 2540 + 0.5);
        const uint32_t frameBottom = static_cast<uint32_t>(options_.HeightInches * 2540 + 0.5);
        const uint32_t total = static_cast<uint32_t>(HeaderSize() + records_.size() + (withEnd ? 20 : 0));
        put(1);
        put(static_cast<uint32_t>(HeaderSize()));
        for (uint32_t w : {0u, 0u, static_cast<uint32_t>(options_.WidthInches * 1000),
                           static_cast<uint32_t>(options_.HeightInches * 1000)})
            put(w);
        for (uint32_t w : {0u, 0u, frameRight, frameBottom}) put(w);
        put(0x464D4520);
        put(0x10000);
        put(total);
        put(count_ + 1 + (withEnd ? 1 : 0));
        put(options_.Handles);
        for (int i = 0; i < 3; ++i) put(0);
        for (int32_t v : {options_.DeviceX, options_.DeviceY, options_.MillimetersX, options_.MillimetersY})
            put(static_cast<uint32_t>(v));
        if (options_.Micrometers) {
            for (int i = 0; i < 3; ++i) put(0);
            put(static_cast<uint32_t>(options_.MicrometersX));
            put(static_cast<uint32_t>(options_.MicrometersY));
        }
        out.insert(out.end(), records_.begin(), records_.end());
        if (withEnd) {
            for (uint32_t w : {14u, 20u, 0u, 16u, 20u}) put(w);
        }
        return out;
    }

private:
    static uint32_t U(int32_t v) { return static_cast<uint32_t>(v); }
    static uint32_t F(float v) { return std::bit_cast<uint32_t>(v); }
    void Word(uint32_t w) {
        for (int s = 0; s < 32; s += 8) records_.push_back(static_cast<uint8_t>(w >> s));
    }

    Options options_;
    std::vector<uint8_t> records_;
    uint32_t count_ = 0;
    size_t last_ = 0;
};

} // namespace platform::print::testing
