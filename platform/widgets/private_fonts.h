// Fonts the program registers for its own process only (the tax-form font,
// the barcode font, the OCR font from the program's resources folder),
// and removes again at the end. A font file that is missing or cannot be
// loaded is not registered and the call answers false; nothing raises.
// Needs a QGuiApplication. One user-interface thread.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace platform::widgets {

// Registers the font file `path` for this process; true when it was
// loaded. Registering a registered file again changes nothing.
bool AddPrivateFont(std::string_view path);
// Removes a font registered by AddPrivateFont; false when it was not.
bool RemovePrivateFont(std::string_view path);
// The files registered now, in the order of registration.
std::vector<std::string> PrivateFonts();

} // namespace platform::widgets
