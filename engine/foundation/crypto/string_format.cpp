// TStringFormat, the copying codec at the root of the string formats (see
// string_formats.h).
#include "engine/foundation/crypto/string_formats.h"

namespace zod {

// Passes text and bytes through unchanged in both directions and accepts any input, so it serves
// as the neutral format that others can override.
std::string TStringFormat::TextToBytes(std::string_view text) const { return std::string(text); }
std::string TStringFormat::BytesToText(std::string_view data) const { return std::string(data); }
std::string_view TStringFormat::FormatName() const { return "copy Input to Output"; }
int32_t TStringFormat::FormatId() const { return 1; }
bool TStringFormat::IsValidInput(std::string_view, bool) const { return true; }
std::string_view TStringFormat::CharTable() const { return {}; }
std::string_view TStringFormat::ClassName() const { return "TStringFormat"; }

const TStringFormat& TStringFormat::Instance() {
    // One stateless object is shared by all callers; its construction on first use is thread-safe.
    static const TStringFormat instance;
    return instance;
}

} // namespace zod
