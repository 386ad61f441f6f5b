// The check of an existing electronic filing file, read block by block
// (see existing_transmittal_file.h).
#include "formkit/existing_transmittal_file.h"

#include "platform/files/file_errors.h"
#include "platform/files/replacing_file_writer.h"
#include "platform/settings/atomic_file.h"

#include <exception>
#include <filesystem>
#include <optional>
#include <string_view>
#include <system_error>

namespace formkit {

ExistingTransmittal CheckExistingTransmittal(const std::string& fileName, TransmittalKind kind,
                                             const TransmittalCheckStep& step, std::size_t blockBytes,
                                             const TransmittalAside& aside) {
    ExistingTransmittal check;
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(fileName, error);
    const int64_t total = error ? 0 : static_cast<int64_t>(size);
    TransmittalScan scan(kind);
    // Made once the file opened, so that a missing file leaves nothing.
    std::optional<platform::ReplacingFileWriter> side;
    std::string sideBytes;
    int64_t done = 0;
    bool cancelled = false;
    // A failure of the side copy is not one of reading the file.
    std::exception_ptr writing;
    const auto write = [&]() -> bool {
        try {
            if (!side) side.emplace(SideFileName(fileName));
            if (!sideBytes.empty()) side->Write(sideBytes.data(), static_cast<int32_t>(sideBytes.size()));
            sideBytes.clear();
            return true;
        } catch (...) {
            writing = std::current_exception();
            return false;
        }
    };
    bool found = false;
    try {
        found = platform::settings::ReadFileInBlocks(fileName, blockBytes, [&](std::string_view block) {
            if (step && !step(done, total)) {
                cancelled = true;
                return false;
            }
            scan.Feed(block, &sideBytes);
            done += static_cast<int64_t>(block.size());
            return write();
        });
    } catch (const platform::EInOutError& failure) {
        check.Result = ExistingTransmittal::End::Unreadable;
        check.Reason = failure.Message();
        return check;
    }
    if (writing) std::rethrow_exception(writing);
    if (!found) return check;
    if (cancelled || (step && !step(done, total))) {
        check.Result = ExistingTransmittal::End::Cancelled;
        return check;
    }
    if (std::optional<std::string> reason = scan.Finish(&sideBytes)) {
        check.Result = ExistingTransmittal::End::Corrupt;
        check.Reason = std::move(*reason);
        return check;
    }
    if (!write()) std::rethrow_exception(writing);
    if (aside)
        aside([&side] { side->Commit(); });
    else
        side->Commit();
    check.Result = ExistingTransmittal::End::Intact;
    return check;
}

} // namespace formkit
