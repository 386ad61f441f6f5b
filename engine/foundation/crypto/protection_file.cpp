// TProtection::ProcessFile: a protection run over a whole file, into a
// second file or in place (see protection.h).
#include "engine/foundation/crypto/protection.h"

#include "platform/files/file_stream.h"

#include <memory>

namespace zod {

namespace {

bool SameNameIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

std::string_view Trimmed(std::string_view s) {
    while (!s.empty() && static_cast<unsigned char>(s.front()) <= ' ') s.remove_prefix(1);
    while (!s.empty() && static_cast<unsigned char>(s.back()) <= ' ') s.remove_suffix(1);
    return s;
}

} // namespace

void TProtection::ProcessFile(std::string_view sourceName, std::string_view destName, uint8_t action) {
    std::unique_ptr<platform::TFileStream> source;
    std::unique_ptr<platform::TFileStream> dest;
    if (!SameNameIgnoringCase(sourceName, destName) && (!Trimmed(destName).empty() || action == ActionCalculate)) {
        source = std::make_unique<platform::TFileStream>(std::string(sourceName),
                                                         platform::fmOpenRead | platform::fmShareDenyNone);
        if (action != ActionCalculate) {
            dest = std::make_unique<platform::TFileStream>(std::string(destName), platform::fmCreate);
        }
    } else {
        source = std::make_unique<platform::TFileStream>(std::string(sourceName), platform::fmOpenReadWrite);
    }
    ProcessStream(source.get(), dest ? dest.get() : source.get(), action, -1);
    if (dest) dest->SetSize(dest->GetPosition());
}

} // namespace zod
