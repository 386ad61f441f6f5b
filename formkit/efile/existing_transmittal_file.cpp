// The check of an existing electronic filing file, read block by block
// (see existing_transmittal_file.h).
#include "formkit/efile/existing_transmittal_file.h"

#include "platform/files/file_errors.h"
#include "platform/files/file_link.h"
#include "platform/files/replacing_file_writer.h"
#include "platform/settings/atomic_file.h"

#include <algorithm>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <functional>
#include <iterator>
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
    // The side copy is written only once it differs from the file (a line
    // end other than CR LF in the federal file), or when the file system
    // cannot give the file a second name; until then nothing but the
    // check's own reading is done.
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
    // Starts the side copy: the scan fed again with the first `upTo`
    // bytes of the file, its side bytes written.
    const auto startWriting = [&](int64_t upTo) -> bool {
        scan = TransmittalScan(kind);
        if (!write()) return false;
        int64_t again = 0;
        bool written = true;
        platform::settings::ReadFileInBlocks(fileName, blockBytes, [&](std::string_view block) {
            if (again >= upTo) return false;
            block = block.substr(0, static_cast<std::size_t>(std::min<int64_t>(upTo - again, std::ssize(block))));
            scan.Feed(block, &sideBytes);
            again += std::ssize(block);
            written = write();
            return written;
        });
        return written;
    };
    bool found = false;
    try {
        found = platform::settings::ReadFileInBlocks(fileName, blockBytes, [&](std::string_view block) {
            if (step && !step(done, total)) {
                cancelled = true;
                return false;
            }
            if (side) {
                scan.Feed(block, &sideBytes);
            } else {
                scan.Feed(block);
                if (!scan.Verbatim()) {
                    if (!startWriting(done)) return false;
                    scan.Feed(block, &sideBytes);
                }
            }
            done += static_cast<int64_t>(block.size());
            return !side || write();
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
    // The end of the file, checked on a copy of the scan, so that a side
    // copy begun only now still gets the end from the scan itself.
    TransmittalScan end = scan;
    if (std::optional<std::string> reason = end.Finish()) {
        check.Result = ExistingTransmittal::End::Corrupt;
        check.Reason = std::move(*reason);
        return check;
    }
    const auto run = [&aside](const std::function<void()>& work) {
        if (aside)
            aside(work);
        else
            work();
    };
    // A file whose side copy is its very bytes takes the side name as a
    // second name: each run replaces the file by a new one, so the side
    // name keeps these bytes, at no cost whatever the file's size.
    if (!side && end.Verbatim()) {
        bool linked = false;
        run([&] { linked = platform::LinkFileOver(fileName, SideFileName(fileName)); });
        if (linked) {
            check.Result = ExistingTransmittal::End::Intact;
            return check;
        }
    }
    try {
        if (!side && !startWriting(done)) std::rethrow_exception(writing);
    } catch (const platform::EInOutError& failure) {
        if (writing) throw;
        check.Result = ExistingTransmittal::End::Unreadable;
        check.Reason = failure.Message();
        return check;
    }
    scan.Finish(&sideBytes);
    if (!write()) std::rethrow_exception(writing);
    run([&side] { side->Commit(); });
    check.Result = ExistingTransmittal::End::Intact;
    return check;
}

} // namespace formkit
