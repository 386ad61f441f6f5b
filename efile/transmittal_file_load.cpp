// The e-file viewer's loading without windows (see transmittal_file_load.h).
#include "efile/transmittal_file_load.h"

#include "datamodel/system_routines.h"
#include "platform/base/stream.h"
#include "platform/files/file_errors.h"
#include "platform/files/file_handle.h"

#include <cerrno>
#include <exception>

namespace efile {
namespace {

// Bytes read from the file at a time while its lines are split.
constexpr int kTransmittalReadBlock = 1 << 20;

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
        std::string_view rest(block.data(), static_cast<std::size_t>(read));
        if (lastWasCr && rest.front() == '\n') rest.remove_prefix(1);
        lastWasCr = false;
        while (!rest.empty()) {
            const std::size_t end = rest.find_first_of("\r\n");
            if (end == std::string_view::npos) {
                pending.append(rest);
                break;
            }
            if (pending.empty()) {
                takeLine(rest.substr(0, end));
            } else {
                pending.append(rest.substr(0, end));
                takeLine(pending);
                pending.clear();
            }
            const bool cr = rest[end] == '\r';
            rest.remove_prefix(end + 1);
            if (cr) {
                if (rest.empty())
                    lastWasCr = true;
                else if (rest.front() == '\n')
                    rest.remove_prefix(1);
            }
        }
    }
    if (!pending.empty()) takeLine(pending);
    file.Close();
}

} // namespace efile
