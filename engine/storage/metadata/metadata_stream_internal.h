// Shared by the metadata definition files only: little-endian reads and
// writes of the scalar and short-string elements of the definitions' stream
// forms, each through the checked stream routines with the caller's native
// error code. A short string is a name of at most 255 characters; longer
// names are cut to 255 when written, as the short-string type would hold
// them.
#pragma once

#include "platform/base/stream.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace zod::metadata_stream {

constexpr size_t kShortStringMax = 255;

void WriteUInt8(platform::TStream& stream, uint8_t value, int32_t code);
void WriteBool(platform::TStream& stream, bool value, int32_t code); // 1 or 0
void WriteInt32(platform::TStream& stream, int32_t value, int32_t code);
void WriteInt64(platform::TStream& stream, int64_t value, int32_t code);

uint8_t ReadUInt8(platform::TStream& stream, int32_t code);
bool ReadBool(platform::TStream& stream, int32_t code); // any non-zero byte is true
int32_t ReadInt32(platform::TStream& stream, int32_t code);
int64_t ReadInt64(platform::TStream& stream, int32_t code);

// One byte L, then L bytes of text (the definitions' names).
void WriteShortString(platform::TStream& stream, std::string_view text, int32_t lengthCode, int32_t textCode);
std::string ReadShortString(platform::TStream& stream, int32_t lengthCode, int32_t textCode);

// One byte holding L + 1, then the L + 1 bytes of the short string (its
// length byte and its L characters). L + 1 must fit the byte: a text of 255
// characters raises EZODException(tooLongCode, "Name '%s' is too long to be
// stored") instead of writing a count that wraps to 0.
void WriteByteCountedShortString(platform::TStream& stream, std::string_view text, int32_t countCode,
                                 int32_t bytesCode, int32_t tooLongCode);
std::string ReadByteCountedShortString(platform::TStream& stream, int32_t countCode, int32_t bytesCode);

// A signed 32-bit integer holding L + 1, then the L + 1 bytes of the short
// string, both under `code`. Reading refuses a count outside 0..256 with
// the read message.
void WriteIntCountedShortString(platform::TStream& stream, std::string_view text, int32_t code);
std::string ReadIntCountedShortString(platform::TStream& stream, int32_t code);

// Raises EZODException(code, "Cannot read from stream. ...") for a block of
// `blockSize` bytes of which nothing was read: the form in which a count
// read from the stream that cannot be right is refused.
[[noreturn]] void RaiseBadBlock(platform::TStream& stream, int32_t code, int64_t blockSize);

} // namespace zod::metadata_stream
