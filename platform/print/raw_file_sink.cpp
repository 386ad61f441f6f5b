// RawFileSink: one file per raw job in a folder, through a temporary file.
#include "platform/print/raw_file_sink.h"

#include "platform/files/file.h"
#include "platform/files/file_errors.h"
#include "platform/files/os_file_system.h"
#include "platform/print/printer_errors.h"
#include "platform/text/trim.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace platform::print {
namespace {

constexpr size_t kRawFileBlock = 64 * 1024;
constexpr size_t kRawFileStemMax = 100;

} // namespace

RawFileSink::RawFileSink(std::string folder)
    : ownFiles_(std::make_unique<OsFileSystem>()), files_(*ownFiles_), folder_(std::move(folder)) {}

RawFileSink::RawFileSink(std::string folder, platform::FileSystem& files) : files_(files), folder_(std::move(folder)) {}

RawFileSink::~RawFileSink() { Abort(); }

std::string RawFileSink::JobFileStem(std::string_view title) {
    std::string stem;
    stem.reserve(title.size());
    for (const char ch : title) {
        const auto byte = static_cast<unsigned char>(ch);
        const bool refused = byte < 0x20 || byte == 0x7F || std::string_view("/\\:*?\"<>|").find(ch) != std::string_view::npos;
        stem += refused ? '_' : ch;
    }
    stem = std::string(platform::TrimView(stem, " ."));
    if (stem.empty()) return "job";
    if (stem.size() > kRawFileStemMax) {
        stem.resize(kRawFileStemMax);
        stem.erase(stem.find_last_not_of(" .") + 1);
    }
    return stem;
}

void RawFileSink::StartDoc(std::string_view title) {
    if (file_) throw EPrinterError(EBUSY, "A job is open already on the printer.");
    abortFailure_.clear();
    static std::atomic<unsigned> counter{0};
    try {
        do {
            temporary_ = folder_ + "/~qyjob-" + std::to_string(::getpid()) + "-" + std::to_string(counter++) + ".tmp";
        } while (files_.SizeOf(temporary_) >= 0);
        file_ = files_.Create(temporary_);
    } catch (const EInOutError& error) {
        file_.reset();
        throw EPrinterError(static_cast<uint32_t>(error.ErrorCode()), error.Message());
    }
    title_ = title;
    // The block's storage is made once per sink and kept for its jobs.
    if (buffer_.size() != kRawFileBlock) buffer_.resize(kRawFileBlock);
    SetPutArea(buffer_.data(), buffer_.data() + buffer_.size());
    written_ = 0;
}

void RawFileSink::DropAndRaise(int errorCode, const std::string& message) {
    Abort();
    throw EPrinterError(static_cast<uint32_t>(errorCode), message);
}

size_t RawFileSink::Used() const noexcept {
    return file_ ? static_cast<size_t>(PutNext() - buffer_.data()) : 0;
}

void RawFileSink::Flush() {
    const size_t used = Used();
    if (used == 0) return;
    try {
        file_->WriteAt(buffer_.data(), static_cast<int32_t>(used), written_);
    } catch (const EInOutError& error) {
        DropAndRaise(error.ErrorCode(), error.Message());
    }
    written_ += static_cast<int64_t>(used);
    SetPutArea(buffer_.data(), buffer_.data() + buffer_.size());
}

void RawFileSink::Write(std::span<const uint8_t> bytes) {
    if (!file_) throw EPrinterError(EBADF, "No job is open on the printer.");
    if (TryPut(bytes)) return; // the common case: a few bytes that fit the block
    while (!bytes.empty()) {
        const size_t used = Used();
        const size_t take = std::min(bytes.size(), kRawFileBlock - used);
        std::memcpy(buffer_.data() + used, bytes.data(), take);
        SetPutArea(buffer_.data() + used + take, buffer_.data() + buffer_.size());
        bytes = bytes.subspan(take);
        if (used + take == kRawFileBlock) Flush();
    }
}

std::string RawFileSink::FreeJobName() const {
    const std::string stem = folder_ + "/" + JobFileStem(title_);
    std::string name = stem + ".prn";
    for (int number = 2; files_.SizeOf(name) >= 0; ++number) name = stem + " (" + std::to_string(number) + ").prn";
    return name;
}

void RawFileSink::EndDoc() {
    if (!file_) throw EPrinterError(EBADF, "No job is open on the printer.");
    Flush();
    try {
        // The bytes must be on the disk before the job's name appears, so
        // that whoever picks the file up never finds it cut short.
        file_->Sync();
        file_->Close();
        const std::string name = FreeJobName();
        files_.Rename(temporary_, name);
        file_.reset();
        SetPutArea(nullptr, nullptr);
        lastJobFile_ = name;
        try {
            files_.SyncFolderOf(name);
        } catch (const EInOutError&) {
            // The job is complete under its name; only its entry may be
            // less durable on a folder that refuses the sync.
        }
    } catch (const EInOutError& error) {
        if (file_) DropAndRaise(error.ErrorCode(), error.Message());
        throw EPrinterError(static_cast<uint32_t>(error.ErrorCode()), error.Message());
    }
}

void RawFileSink::Abort() noexcept {
    if (!file_) return;
    try {
        file_->Close();
    } catch (...) {
        // The handle is released all the same; the file goes below.
    }
    file_.reset();
    SetPutArea(nullptr, nullptr);
    try {
        files_.Delete(temporary_);
    } catch (const EInOutError& error) {
        if (error.ErrorCode() != ENOENT) abortFailure_ = "(Error " + std::to_string(error.ErrorCode()) + ") " + error.Message();
    } catch (...) {
        abortFailure_ = "The job file \"" + temporary_ + "\" could not be removed.";
    }
}

} // namespace platform::print
