// Scalar and short-string elements of the definitions' stream forms (see
// metadata_stream_internal.h).
#include "engine/storage/metadata/metadata_stream_internal.h"

#include "engine/foundation/core/ezod_exception.h"
#include "engine/foundation/streams/stream_routines.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace zod::metadata_stream {
namespace {

// T fixes the width of the stored item, so giving a caller another integer type changes the stream
// form. The bytes go out in the host's order, with no swapping.
template <typename T>
void WriteScalar(platform::TStream& stream, T value, int32_t code) {
    std::array<uint8_t, sizeof(T)> bytes{};
    std::memcpy(bytes.data(), &value, sizeof(T)); // little-endian host, checked in value_buffer.h
    SaveDataToStream(bytes.data(), static_cast<int32_t>(bytes.size()), stream, code);
}

template <typename T>
T ReadScalar(platform::TStream& stream, int32_t code) {
    std::array<uint8_t, sizeof(T)> bytes{};
    LoadDataFromStream(bytes.data(), static_cast<int32_t>(bytes.size()), stream, code);
    T value;
    std::memcpy(&value, bytes.data(), sizeof(T));
    return value;
}

// Returns a view into the caller's text, not a copy. Its size is at most 255, which is what lets a
// single length byte hold it.
std::string_view Cut(std::string_view text) { return text.substr(0, std::min(text.size(), kShortStringMax)); }

// The short string's bytes: its length byte, then its characters.
std::string ShortStringImage(std::string_view text) {
    // The cast keeps the length only up to 255, so callers bound the text first, by refusing it or
    // through Cut. "abc" gives the four bytes 3, 'a', 'b', 'c'.
    std::string image(1, static_cast<char>(text.size()));
    image.append(text);
    return image;
}

// The text of a short string image of `size` bytes; a length byte larger
// than the image is bounded by it.
std::string TextOfImage(const std::string& image) {
    // Without this return, an empty image would make size() - 1 below wrap around.
    if (image.empty()) return {};
    // The cast to uint8_t matters where char is signed: a length byte of 200 would otherwise turn
    // negative, then huge, and the bound would win. A length byte of 9 in a 4-byte image yields 3
    // characters; bytes beyond a shorter length are dropped.
    const size_t length = std::min<size_t>(static_cast<uint8_t>(image[0]), image.size() - 1);
    return image.substr(1, length);
}

// `size` must not be negative, since it is converted to size_t for the allocation. Callers pass
// either an unsigned byte or a count already checked.
std::string ReadBytes(platform::TStream& stream, int32_t size, int32_t code) {
    std::string bytes(static_cast<size_t>(size), '\0');
    if (size > 0) LoadDataFromStream(bytes.data(), size, stream, code);
    return bytes;
}

} // namespace

void WriteUInt8(platform::TStream& stream, uint8_t value, int32_t code) { WriteScalar(stream, value, code); }
void WriteBool(platform::TStream& stream, bool value, int32_t code) {
    WriteScalar<uint8_t>(stream, value ? 1 : 0, code);
}
void WriteInt32(platform::TStream& stream, int32_t value, int32_t code) { WriteScalar(stream, value, code); }
void WriteInt64(platform::TStream& stream, int64_t value, int32_t code) { WriteScalar(stream, value, code); }

uint8_t ReadUInt8(platform::TStream& stream, int32_t code) { return ReadScalar<uint8_t>(stream, code); }
bool ReadBool(platform::TStream& stream, int32_t code) { return ReadScalar<uint8_t>(stream, code) != 0; }
int32_t ReadInt32(platform::TStream& stream, int32_t code) { return ReadScalar<int32_t>(stream, code); }
int64_t ReadInt64(platform::TStream& stream, int32_t code) { return ReadScalar<int64_t>(stream, code); }

void WriteShortString(platform::TStream& stream, std::string_view text, int32_t lengthCode, int32_t textCode) {
    const std::string_view cut = Cut(text);
    WriteUInt8(stream, static_cast<uint8_t>(cut.size()), lengthCode);
    // An empty name is stored as its zero length byte alone; ReadShortString matches this because
    // ReadBytes skips the stream for size 0.
    if (!cut.empty()) SaveDataToStream(cut.data(), static_cast<int32_t>(cut.size()), stream, textCode);
}

std::string ReadShortString(platform::TStream& stream, int32_t lengthCode, int32_t textCode) {
    const uint8_t length = ReadUInt8(stream, lengthCode);
    return ReadBytes(stream, length, textCode);
}

void WriteByteCountedShortString(platform::TStream& stream, std::string_view text, int32_t countCode,
                                 int32_t bytesCode, int32_t tooLongCode) {
    // Checked before anything is written, so a refused name adds nothing to the stream. The
    // longest accepted text, 254 characters, makes an image of 255 bytes.
    if (text.size() >= kShortStringMax)
        throw EZODException::CreateFmt(tooLongCode, "Name '%s' is too long to be stored", text);
    const std::string image = ShortStringImage(text);
    WriteUInt8(stream, static_cast<uint8_t>(image.size()), countCode);
    SaveDataToStream(image.data(), static_cast<int32_t>(image.size()), stream, bytesCode);
}

std::string ReadByteCountedShortString(platform::TStream& stream, int32_t countCode, int32_t bytesCode) {
    const uint8_t count = ReadUInt8(stream, countCode);
    // All `count` bytes are consumed even when the inner length byte is smaller, so the next item
    // is read from the right position.
    return TextOfImage(ReadBytes(stream, count, bytesCode));
}

void WriteIntCountedShortString(platform::TStream& stream, std::string_view text, int32_t code) {
    // Cutting suffices here: 255 characters make an image of 256 bytes, which the 32-bit count can
    // hold.
    const std::string image = ShortStringImage(Cut(text));
    WriteInt32(stream, static_cast<int32_t>(image.size()), code);
    SaveDataToStream(image.data(), static_cast<int32_t>(image.size()), stream, code);
}

std::string ReadIntCountedShortString(platform::TStream& stream, int32_t code) {
    const int32_t count = ReadInt32(stream, code);
    // Must precede ReadBytes, which allocates by this count. A count of 0 passes and reads as
    // empty text, although the writer stores at least 1.
    if (count < 0 || count > static_cast<int32_t>(kShortStringMax) + 1) RaiseBadBlock(stream, code, count);
    return TextOfImage(ReadBytes(stream, count, code));
}

void RaiseBadBlock(platform::TStream& stream, int32_t code, int64_t blockSize) {
    throw EZODException::CreateFmt(
        code, "Cannot read from stream. Position = %d, Stream size = %d, Block size = %d, Bytes Read = %d",
        stream.GetPosition(), stream.GetSize(), blockSize, 0);
}

} // namespace zod::metadata_stream
