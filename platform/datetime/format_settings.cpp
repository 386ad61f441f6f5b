// The fixed United States settings and the process-wide copy (see
// format_settings.h).
#include "platform/datetime/format_settings.h"

namespace platform {

const TFormatSettings& USFormatSettings() {
    static const TFormatSettings settings;
    return settings;
}

TFormatSettings& FormatSettings() {
    static TFormatSettings settings = USFormatSettings();
    return settings;
}

} // namespace platform
