// The operating-system wrappers of the helper routines (see
// system_routines.h).
#include "datamodel/system_routines.h"

#include "platform/base/logon_user_name.h"
#include "platform/base/stream.h"
#include "platform/files/file_errors.h"
#include "platform/files/file_handle.h"
#include "platform/text/trim.h"

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <system_error>

namespace datamodel {

namespace {

constexpr std::string_view kSystemRoutinesPrintDirectAdvice =
    "Your printer is probably configured to print direct.  Check the \"Spool Settings...\" on the \"Details\" "
    "tab of your printer properties.  Make sure that jobs are set to print after the last page has been spooled.";

// The system's message buffer holds 200 characters with the final code 0.
constexpr std::size_t kSystemRoutinesMessageMaxLength = 199;

} // namespace

std::string GetLogonUserName() { return LogonUserNameFrom(platform::LogonUserName()); }

std::string LogonUserNameFrom(std::string_view systemName) {
    systemName = systemName.substr(0, systemName.find('\0'));
    std::string_view name = platform::TrimView(systemName);
    if (name.empty()) return "UNKNOWN";
    if (name.size() > kLogonUserNameMaxLength) name = platform::TrimView(name.substr(0, kLogonUserNameMaxLength));
    return std::string(name);
}

std::string GetLastErrorText() { return GetLastErrorText(errno); }

std::string GetLastErrorText(int errorCode) {
    std::string message = platform::SystemErrorMessage(errorCode);
    message = message.substr(0, message.find('\0'));
    if (message.size() > kSystemRoutinesMessageMaxLength) message.resize(kSystemRoutinesMessageMaxLength);
    std::string text = "(Error " + std::to_string(errorCode) + ") " + message;
    if (errorCode == EINVAL) {
        text += '\n';
        text += kSystemRoutinesPrintDirectAdvice;
        text += "\n\n";
    }
    return text;
}

bool ForceFolder(std::string_view path) {
    if (path.empty()) return false;
    const std::filesystem::path folder(path);
    std::error_code error;
    if (std::filesystem::is_directory(folder, error)) return true;
    std::filesystem::create_directory(folder, error);
    return !error && std::filesystem::is_directory(folder, error);
}

std::int64_t FileSizeByName(const std::string& fileName) {
    platform::FileHandle file = platform::FileHandle::Open(fileName, platform::fmOpenRead);
    return file.GetSize();
}

std::string ReadFileStart(const std::string& fileName, std::int32_t maxBytes) {
    if (maxBytes <= 0) return {};
    try {
        platform::FileHandle file = platform::FileHandle::Open(fileName, platform::fmOpenRead);
        // No larger buffer than the file needs; the loop still stops at its
        // end should the file shrink meanwhile.
        const auto wanted = static_cast<std::int32_t>(std::min<std::int64_t>(maxBytes, file.GetSize()));
        std::string bytes(static_cast<std::size_t>(wanted), '\0');
        std::int32_t filled = 0;
        while (filled < wanted) {
            const std::int32_t n = file.Read(bytes.data() + filled, wanted - filled);
            if (n <= 0) break;
            filled += n;
        }
        bytes.resize(static_cast<std::size_t>(filled));
        return bytes.substr(0, bytes.find('\0'));
    } catch (const std::exception&) {
        return {};
    }
}

} // namespace datamodel
