// The fixed United States settings (see format_settings.h).
#include "platform/datetime/format_settings.h"

namespace platform {

const TFormatSettings& USFormatSettings() {
    static const TFormatSettings settings;
    return settings;
}

} // namespace platform
