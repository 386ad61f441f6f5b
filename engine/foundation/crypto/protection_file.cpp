// TProtection::ProcessFile: a protection run over a whole file, into a
// second file or in place (see protection.h).
#include "engine/foundation/crypto/protection.h"

#include "platform/files/file_stream.h"
#include "platform/text/ansi_case.h"
#include "platform/text/trim.h"

#include <memory>

namespace zod {

// Picks how the files are opened, then leaves the work to ProcessStream over the whole source.
void TProtection::ProcessFile(std::string_view sourceName, std::string_view destName, uint8_t action) {
    std::unique_ptr<platform::TFileStream> source;
    std::unique_ptr<platform::TFileStream> dest;
    // A calculation with a blank destination comes here too, so it needs only read access; a blank
    // destination under another action goes to the in-place branch.
    if (!platform::AnsiSameText(sourceName, destName) && (!platform::TrimView(destName).empty() || action == ActionCalculate)) {
        source = std::make_unique<platform::TFileStream>(std::string(sourceName),
                                                         platform::fmOpenRead | platform::fmShareDenyNone);
        if (action != ActionCalculate) {
            dest = std::make_unique<platform::TFileStream>(std::string(destName), platform::fmCreate);
        }
    } else {
        source = std::make_unique<platform::TFileStream>(std::string(sourceName), platform::fmOpenReadWrite);
    }
    ProcessStream(source.get(), dest ? dest.get() : source.get(), action, -1);
    // After the run the position is just past the last byte written, which makes it the final
    // size.
    if (dest) dest->SetSize(dest->GetPosition());
}

} // namespace zod
