// The registry of string formats: the codecs that ProcessString, ToFormat
// and FromFormat find by format id. At start it holds the six formats of
// string_formats.h; id -1 stands for the process-wide default
// (DefaultStringFormatId(), MIME Base 64 at start). Any thread may call
// these functions; the registry is guarded by a critical section, and the
// registered instances must live as long as they stay registered.
#pragma once

#include "engine/foundation/crypto/string_formats.h"

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace zod {

// Adds the formats; a format whose id is already registered replaces the
// earlier one.
void RegisterFormats(std::span<const TStringFormat* const> formats);

// Removes the formats (by id); ids that are not registered are ignored.
void UnregisterFormats(std::span<const TStringFormat* const> formats);

// The format registered under `formatId` (-1: the default id), or nullptr.
const TStringFormat* FindFormat(int32_t formatId);

// The registered formats, in registration order.
std::vector<const TStringFormat*> RegisteredFormats();

// `data` in the text form of format `formatId`; empty for empty data.
// Raises EStringFormat "String Format \"%d\" not exists." for an unknown id
// and "Input can not be convert to %s Format." (format name) when the
// format refuses the bytes.
std::string ToFormat(std::string_view data, int32_t formatId);

// The bytes that `text` holds in format `formatId`; empty for empty text.
// Raises EStringFormat "String Format \"%d\" not exists." for an unknown id
// and "Input is not an valid %s Format." (format name) for text the format
// does not accept.
std::string FromFormat(std::string_view text, int32_t formatId);

// The class name of `format` without everything up to and including the
// first "_" ("HEX" for TStringFormat_HEX).
std::string FormatClassName(const TStringFormat& format);

} // namespace zod
