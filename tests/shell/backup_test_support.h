// What the backup archive tests share: a private folder with files of
// chosen contents and dates, a component whose errors, disk requests and
// progress are recorded, a builder for archives written byte by byte from
// the layout, and the reading of files and volumes back.
#pragma once

#include "platform/files/dos_file_time.h"
#include "platform/ui/scripted_dialogs.h"
#include "shell/backup/backup_file.h"
#include "tests/platform/files/temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <random>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace shell::testing {

using Bytes = std::vector<uint8_t>;

inline Bytes BytesOf(std::string_view text) { return Bytes(text.begin(), text.end()); }

inline void WriteBytes(const std::string& path, const Bytes& bytes) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

inline Bytes ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// `size` bytes that a compressor cannot shrink.
inline Bytes NoiseBytes(size_t size, uint32_t seed = 7) {
    std::mt19937 random(seed);
    Bytes bytes(size);
    for (auto& b : bytes) b = static_cast<uint8_t>(random());
    return bytes;
}

// `size` bytes of text-like records that compress well.
inline Bytes RecordBytes(size_t size, uint32_t seed = 3) {
    std::mt19937 random(seed);
    Bytes bytes;
    bytes.reserve(size);
    while (bytes.size() < size) {
        const std::string line = "PAYER " + std::to_string(random() % 997) + " BOX 1 AMOUNT " +
                                 std::to_string(random() % 100000) + "\r\n";
        bytes.insert(bytes.end(), line.begin(), line.end());
    }
    bytes.resize(size);
    return bytes;
}

// 2024-03-15 13:45:30 and two other moments, packed.
inline constexpr int32_t kDateEarly = (44 << 25) | (3 << 21) | (15 << 16) | (13 << 11) | (45 << 5) | 15;
inline constexpr int32_t kDateOlder = (43 << 25) | (12 << 21) | (1 << 16) | (8 << 11) | (0 << 5) | 0;
inline constexpr int32_t kDateNewer = (45 << 25) | (1 << 21) | (2 << 16) | (9 << 11) | (30 << 5) | 0;

// An archive written field by field.
class ArchiveBuilder {
public:
    ArchiveBuilder& Int32(int32_t value) {
        for (int k = 0; k < 4; ++k) bytes_.push_back(static_cast<uint8_t>(static_cast<uint32_t>(value) >> (8 * k)));
        return *this;
    }
    ArchiveBuilder& Raw(std::string_view text) {
        bytes_.insert(bytes_.end(), text.begin(), text.end());
        return *this;
    }
    ArchiveBuilder& Raw(const Bytes& bytes) {
        bytes_.insert(bytes_.end(), bytes.begin(), bytes.end());
        return *this;
    }
    // A length and the text.
    ArchiveBuilder& Text(std::string_view text) { return Int32(static_cast<int32_t>(text.size())).Raw(text); }
    ArchiveBuilder& Header(std::string_view title, int32_t total, int32_t count) {
        return Text(title).Int32(total).Int32(count);
    }
    ArchiveBuilder& Signature() { return Raw(std::string_view("EC2\0", 4)); }
    // A current-generation segment whose blocks are all stored.
    ArchiveBuilder& StoredSegment(const Bytes& data) {
        Signature();
        for (size_t start = 0; start < data.size(); start += 16384) {
            const size_t n = std::min<size_t>(16384, data.size() - start);
            Int32(-static_cast<int32_t>(n));
            bytes_.insert(bytes_.end(), data.begin() + static_cast<std::ptrdiff_t>(start),
                          data.begin() + static_cast<std::ptrdiff_t>(start + n));
        }
        return Int32(0);
    }
    const Bytes& Get() const { return bytes_; }

private:
    Bytes bytes_;
};

// A component over scripted dialogs in a private folder, with its events
// recorded.
class BackupFixture : public ::testing::Test {
protected:
    struct RecordedError {
        int32_t code;
        std::string text;
        friend bool operator==(const RecordedError&, const RecordedError&) = default;
    };

    BackupFixture() {
        backup_.OnError = [this](TBackupFile&, int32_t code, const std::string& text) {
            errors_.push_back({code, text});
        };
        backup_.OnNeedDisk = [this](TBackupFile&, uint16_t disk, bool& goOn) {
            disks_.push_back(disk);
            goOn = answerDisks_;
        };
    }
    ~BackupFixture() override { dialogs_.Verify(); }

    std::string Path(const std::string& relative) const { return folder_.File(relative); }

    // A file with `bytes` and the packed date `date`.
    std::string MakeFile(const std::string& relative, const Bytes& bytes, int32_t date = kDateEarly) {
        const std::string path = Path(relative);
        WriteBytes(path, bytes);
        platform::SetFileDosDateTime(path, date);
        return path;
    }

    // The archive's name as stored: the full path in lower case.
    static std::string Stored(const std::string& path) {
        std::string lower = path;
        for (char& c : lower)
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        return lower;
    }

    std::vector<RecordedError> Errors(std::initializer_list<int32_t> codes) const {
        std::vector<RecordedError> errors;
        for (const int32_t code : codes) errors.push_back({code, std::string(TBackupFile::ErrorText(code))});
        return errors;
    }

    // The names of the entries in `folder` (recursively), sorted.
    static std::vector<std::string> Entries(const std::filesystem::path& folder) {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
            names.push_back(std::filesystem::relative(entry.path(), folder).string());
        std::sort(names.begin(), names.end());
        return names;
    }

    platform::testing::TempDir folder_;
    platform::ui::ScriptedDialogs dialogs_;
    TBackupFile backup_{dialogs_};
    std::vector<RecordedError> errors_;
    std::vector<uint16_t> disks_;
    bool answerDisks_ = true;
};

} // namespace shell::testing
