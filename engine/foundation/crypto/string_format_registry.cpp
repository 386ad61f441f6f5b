// The string-format registry (see string_format_registry.h).
#include "engine/foundation/crypto/string_format_registry.h"

#include "engine/foundation/crypto/protection_settings.h"
#include "platform/base/format.h"
#include "platform/sync/critical_section.h"

#include <algorithm>
#include <mutex>

namespace zod {

namespace {

// Keeps one process-wide list of codec pointers, keyed by what each codec's FormatId() answers,
// and converts strings through it. Registration, removal, lookup and listing each hold the lock
// for the whole list access. ToFormat and FromFormat resolve the id through RequireFormat, which
// turns a failed lookup into an exception, then ask the codec to validate before it converts. That
// codec work runs after the lock is released.
struct Registry {
    platform::TCriticalSection lock;
    std::vector<const TStringFormat*> formats{
        &TStringFormat::Instance(),     &TStringFormat_HEX::Instance(), &TStringFormat_HEXL::Instance(),
        &TStringFormat_MIME64::Instance(), &TStringFormat_UU::Instance(),  &TStringFormat_XX::Instance(),
    };
};

// Built on the first call, so registering from another file's static initializer finds the list
// ready.
Registry& TheRegistry() {
    static Registry registry;
    return registry;
}

const TStringFormat& RequireFormat(int32_t formatId) {
    // Resolved here as well as in FindFormat, so that the error message names the real default id
    // instead of -1.
    if (formatId == -1) formatId = DefaultStringFormatId();
    const TStringFormat* format = FindFormat(formatId);
    if (format == nullptr) throw EStringFormat(platform::Format("String Format \"%d\" not exists.", formatId));
    return *format;
}

} // namespace

void RegisterFormats(std::span<const TStringFormat* const> formats) {
    Registry& registry = TheRegistry();
    std::lock_guard guard(registry.lock);
    for (const TStringFormat* format : formats) {
        if (format == nullptr) continue;
        // A replacement keeps the old entry's place in the list. If the span itself repeats an id,
        // the last one wins.
        auto same = std::find_if(registry.formats.begin(), registry.formats.end(),
                                 [&](const TStringFormat* f) { return f->FormatId() == format->FormatId(); });
        if (same != registry.formats.end()) {
            *same = format;
        } else {
            registry.formats.push_back(format);
        }
    }
}

void UnregisterFormats(std::span<const TStringFormat* const> formats) {
    Registry& registry = TheRegistry();
    std::lock_guard guard(registry.lock);
    for (const TStringFormat* format : formats) {
        if (format == nullptr) continue;
        // Whatever instance holds the id is removed, even if it is not the object passed in.
        std::erase_if(registry.formats, [&](const TStringFormat* f) { return f->FormatId() == format->FormatId(); });
    }
}

const TStringFormat* FindFormat(int32_t formatId) {
    if (formatId == -1) formatId = DefaultStringFormatId();
    Registry& registry = TheRegistry();
    std::lock_guard guard(registry.lock);
    for (const TStringFormat* format : registry.formats) {
        if (format->FormatId() == formatId) return format;
    }
    return nullptr;
}

std::vector<const TStringFormat*> RegisteredFormats() {
    Registry& registry = TheRegistry();
    std::lock_guard guard(registry.lock);
    // The copy is made while the guard is still held; later registrations do not show in it.
    return registry.formats;
}

std::string ToFormat(std::string_view data, int32_t formatId) {
    // Empty input returns before the lookup, so an unknown id raises nothing here.
    if (data.empty()) return {};
    const TStringFormat& format = RequireFormat(formatId);
    if (!format.IsValidInput(data, false)) {
        throw EStringFormat(platform::Format("Input can not be convert to %s Format.", format.FormatName()));
    }
    return format.BytesToText(data);
}

std::string FromFormat(std::string_view text, int32_t formatId) {
    if (text.empty()) return {};
    const TStringFormat& format = RequireFormat(formatId);
    // Must come before TextToBytes, since a codec such as MIME Base 64 drops foreign characters
    // without an error.
    if (!format.IsValidInput(text, true)) {
        throw EStringFormat(platform::Format("Input is not an valid %s Format.", format.FormatName()));
    }
    return format.TextToBytes(text);
}

std::string FormatClassName(const TStringFormat& format) {
    const std::string_view name = format.ClassName();
    const size_t underscore = name.find('_');
    // A name without "_" is returned whole, so the base codec gives "TStringFormat".
    return std::string(underscore == std::string_view::npos ? name : name.substr(underscore + 1));
}

} // namespace zod
