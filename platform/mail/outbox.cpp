// The outbox: reading the attachments, writing the .eml file in one step and
// opening it through the launcher (see outbox.h).
#include "platform/mail/outbox.h"

#include "platform/base/stream.h"
#include "platform/files/file_stream.h"
#include "platform/files/replacing_file_writer.h"
#include "platform/hash/random_bytes.h"
#include "platform/mail/eml_composer.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <vector>

namespace platform::mail {

namespace {

// Two digits per byte: 8 bytes give 16 characters, 12 give 24.
std::string OutboxRandomHex(std::size_t byteCount) {
    std::vector<std::uint8_t> bytes(byteCount);
    platform::RandomBytes(bytes);
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string out;
    for (const std::uint8_t byte : bytes) {
        out += kDigits[byte >> 4];
        out += kDigits[byte & 15];
    }
    return out;
}

// The whole contents of the file at `path`, under the name it travels with.
EmlAttachment ReadOutboxAttachment(const std::string& path) {
    try {
        EmlAttachment attachment;
        attachment.fileName = std::filesystem::path(path).filename().string();
        // A path that ends in a separator, such as "/tmp/a/", has an empty last part. The handler
        // below also catches this exception and puts the path in front of the reason.
        if (attachment.fileName.empty()) throw platform::Exception("The path names no file.");
        TFileStream stream(path, fmOpenRead);
        const int64_t size = stream.GetSize();
        // ReadBuffer is given its count as an int32_t, so the size must fit one before the cast
        // below.
        if (size > INT32_MAX) throw platform::Exception("The file is too large to attach.");
        attachment.bytes.resize(static_cast<std::size_t>(size));
        // An empty file is attached with no bytes, without a read.
        if (size > 0) stream.ReadBuffer(attachment.bytes.data(), static_cast<int32_t>(size));
        return attachment;
    } catch (const platform::Exception& error) {
        throw EMailError("Cannot attach \"" + path + "\" to the message. " + error.Message());
    }
}

} // namespace

Outbox::Outbox(std::string folder, platform::launcher::Launcher& launcher)
    : folder_(std::move(folder)), launcher_(launcher), clock_([] { return std::chrono::system_clock::now(); }) {}

// The stamp is in UTC, like the Date header, and Send passes the same `now` to both, so the file
// name and the header agree to the second.
std::string Outbox::UniqueFileName(std::chrono::system_clock::time_point now) const {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    std::tm parts{};
    ::gmtime_r(&seconds, &parts);
    std::array<char, 32> stamp{};
    const std::size_t length = std::strftime(stamp.data(), stamp.size(), "%Y%m%d-%H%M%S", &parts);
    const std::string prefix = "Message-" + std::string(stamp.data(), length) + "-";
    for (;;) {
        // Eight random bytes make a clash all but impossible; the check
        // keeps an older message from being replaced even then.
        std::string name = prefix + OutboxRandomHex(8) + ".eml";
        std::error_code ignored;
        // With an error code, exists answers false instead of throwing when the folder cannot be
        // examined. The loop then ends, and the trouble is left to show when the file is written.
        if (!std::filesystem::exists(std::filesystem::path(folder_) / name, ignored)) return name;
    }
}

std::string Outbox::Send(const MailMessage& message) {
    std::vector<EmlAttachment> attachments;
    attachments.reserve(message.attachments.size());
    // Reading comes first, so an attachment that fails ends the call before a file name is chosen
    // or anything is written.
    for (const std::string& path : message.attachments) attachments.push_back(ReadOutboxAttachment(path));

    const auto now = clock_();
    std::string text;
    try {
        // Each message gets a fresh boundary of 29 characters, 5 fixed and 24 random, well under
        // the 70 that MIME allows.
        text = ComposeEml(message, attachments, "=_qy_" + OutboxRandomHex(12), now);
    } catch (const platform::Exception& error) {
        // The composer raises a plain platform::Exception; rethrowing it as EMailError lets
        // callers catch one type for this and the other failures translated here.
        throw EMailError(error.Message());
    }
    // `text` now holds the attachments in encoded form, a third larger or more, so the raw bytes
    // are released before the file is written.
    attachments.clear();

    const std::string path = (std::filesystem::path(folder_) / UniqueFileName(now)).string();
    try {
        ReplacingFileWriter writer(path);
        std::string_view rest = text;
        while (!rest.empty()) {
            // Pieces of at most 1048576 bytes keep the count within int32_t whatever the message
            // size: 2500000 bytes go out as 1048576, 1048576 and 402848.
            const auto count = static_cast<int32_t>(std::min<std::size_t>(rest.size(), 1 << 20));
            writer.WriteBuffer(rest.data(), count);
            rest.remove_prefix(static_cast<std::size_t>(count));
        }
        // Reached only when every piece was written. An exception in the loop skips it, and the
        // writer is destroyed without a commit.
        writer.Commit();
    } catch (const platform::Exception& error) {
        throw EMailError("Cannot write the message to the outbox \"" + folder_ + "\". " + error.Message());
    }

    try {
        launcher_.OpenDocument(path);
    } catch (const platform::Exception& error) {
        // Removing with an error code does not throw, so the launcher's reason reaches the caller
        // even when the file cannot be deleted.
        std::error_code ignored;
        std::filesystem::remove(path, ignored);
        throw EMailError("The mail program could not open the message \"" + path + "\". " + error.Message());
    }
    return path;
}

} // namespace platform::mail
