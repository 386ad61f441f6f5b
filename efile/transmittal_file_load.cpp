// The e-file viewer's loading without windows (see transmittal_file_load.h).
#include "efile/transmittal_file_load.h"

#include "datamodel/system_routines.h"
#include "platform/base/stream.h"
#include "platform/files/file_errors.h"
#include "platform/files/file_handle.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <exception>

namespace efile {
namespace {

// Bytes read from the file at a time while its lines are split.
constexpr int kTransmittalReadBlock = 1 << 20;

// The line ends of one block read from the file, found in order: each
// kind (CR, LF) is searched for with memchr only once the last one found
// is passed, so a block is scanned about once for each whatever its line
// lengths (find_first_of would look each byte up in the two ends).
class BlockLineEnds {
public:
    explicit BlockLineEnds(std::string_view block) noexcept : block_(block) {}

    // The first CR or LF at or after `from`; npos when there is none.
    std::size_t From(std::size_t from) noexcept {
        cr_.From(block_, '\r', from);
        lf_.From(block_, '\n', from);
        return std::min(cr_.At, lf_.At);
    }

private:
    struct Next {
        std::size_t At = 0;
        bool Searched = false;
        void From(std::string_view block, char end, std::size_t from) noexcept {
            if (Searched && (At == std::string_view::npos || At >= from)) return;
            Searched = true;
            const void* found =
                from < block.size() ? std::memchr(block.data() + from, end, block.size() - from) : nullptr;
            At = found == nullptr ? std::string_view::npos
                                  : static_cast<std::size_t>(static_cast<const char*>(found) - block.data());
        }
    };
    std::string_view block_;
    Next cr_;
    Next lf_;
};

} // namespace

void TransmittalTree::Reset(TransmittalKind kind) {
    kind_ = kind;
    categories_.clear();
    loose_.clear();
    for (std::string_view caption : TransmittalCategories(kind)) categories_.push_back({caption, {}});
    lastCategory_ = -1;
    lastFiler_ = -1;
}

void TransmittalTree::AddRecord(std::string_view line, int number) {
    switch (TransmittalRoleOf(kind_, line)) {
    case TransmittalRecordRole::Filer: {
        const std::string_view category = TransmittalFilerCategory(kind_, line);
        for (std::size_t i = 0; i < categories_.size(); ++i) {
            if (categories_[i].Caption != category) continue;
            categories_[i].Filers.push_back({TransmittalFilerCaption(kind_, line), number, {}});
            lastCategory_ = static_cast<int>(i);
            lastFiler_ = static_cast<int>(categories_[i].Filers.size()) - 1;
            return;
        }
        return;
    }
    case TransmittalRecordRole::Payee: {
        TransmittalTreePayee payee{TransmittalPayeeCaption(kind_, line), number};
        if (lastCategory_ < 0) {
            loose_.push_back(std::move(payee));
            return;
        }
        categories_[static_cast<std::size_t>(lastCategory_)]
            .Filers[static_cast<std::size_t>(lastFiler_)]
            .Payees.push_back(std::move(payee));
        return;
    }
    case TransmittalRecordRole::Other: return;
    }
}

void TransmittalTree::RemoveEmptyCategories() {
    std::erase_if(categories_, [](const TransmittalTreeCategory& category) { return category.Filers.empty(); });
    // The last filer's place may have moved; no record follows the removal.
    lastCategory_ = -1;
    lastFiler_ = -1;
}

TransmittalFileHead CheckTransmittalFile(const std::string& path, TransmittalKind kind, TransmittalData& data) {
    TransmittalFileHead head;
    if (kind != TransmittalKind::Irs) data.Options.TaxYears.clear();
    const int length = TransmittalRecordLength(kind);
    std::string first(static_cast<std::size_t>(length), '\0');
    try {
        platform::FileHandle file = platform::FileHandle::Open(path, platform::fmOpenRead);
        head.FileSize = file.GetSize();
        const int read = file.Read(first.data(), length);
        first.resize(static_cast<std::size_t>(read));
        file.Close();
    } catch (const platform::EInOutError& error) {
        if (error.ErrorCode() == ENOENT || error.ErrorCode() == ENOTDIR) {
            head.Check = TransmittalCheck::Missing;
            head.SystemError = datamodel::GetLastErrorText(error.ErrorCode());
        } else {
            head.Check = TransmittalCheck::NotReadable;
        }
        return head;
    }
    head.RecordCount = TransmittalRecordCount(kind, head.FileSize);
    if (const int at = TransmittalResubPosition(kind); at > 0)
        data.Options.ResubIndicator = static_cast<std::size_t>(at) <= first.size() ? first.substr(at - 1, 1) : "";
    if (!TransmittalFileValid(kind, head.FileSize, first)) {
        head.Check = TransmittalCheck::Bad;
        return head;
    }
    head.Check = TransmittalCheck::Valid;
    head.LastPage = TransmittalLastPage(head.RecordCount);
    return head;
}

void ReadTransmittalRecords(const std::string& path, TransmittalKind kind, TransmittalData& data,
                            std::vector<std::string>& records, TransmittalTree& tree,
                            const std::function<void()>& step) {
    records.clear();
    platform::FileHandle file = platform::FileHandle::Open(path, platform::fmOpenRead);
    std::string block(static_cast<std::size_t>(kTransmittalReadBlock), '\0');
    std::string pending; // the start of a line that runs on into the next block
    bool lastWasCr = false;
    int number = 0;
    const auto takeLine = [&](std::string_view line) {
        if (step) step();
        if (!IsTransmittalRecord(kind, line)) return;
        records.emplace_back(line);
        ReadTransmittalRecord(kind, records.back(), data);
        tree.AddRecord(records.back(), ++number);
    };
    for (;;) {
        const int read = file.Read(block.data(), kTransmittalReadBlock);
        if (read <= 0) break;
        const std::string_view all(block.data(), static_cast<std::size_t>(read));
        BlockLineEnds ends(all);
        std::size_t at = 0;
        if (lastWasCr && all.front() == '\n') at = 1;
        lastWasCr = false;
        while (at < all.size()) {
            const std::size_t end = ends.From(at);
            if (end == std::string_view::npos) {
                pending.append(all.substr(at));
                break;
            }
            if (pending.empty()) {
                takeLine(all.substr(at, end - at));
            } else {
                pending.append(all.substr(at, end - at));
                takeLine(pending);
                pending.clear();
            }
            const bool cr = all[end] == '\r';
            at = end + 1;
            if (cr) {
                if (at == all.size())
                    lastWasCr = true;
                else if (all[at] == '\n')
                    ++at;
            }
        }
    }
    if (!pending.empty()) takeLine(pending);
    file.Close();
}

} // namespace efile
