// Client management's "Extension of Time to File" command: the requests
// need the transmitter's control code, so without one the user is told
// what is missing and sent to the transmitter information; otherwise the
// extension-of-time window (extension_of_time_window.h) is shown modally.
// Qt's user-interface thread only.
#pragma once

#include "clients/extension_of_time_services.h"

#include <functional>
#include <string_view>

class QWidget;

namespace clients {

// What the error names when both control codes are blank.
inline constexpr std::string_view kExtensionMissingTcc = "Transmitter Control Code (TCC)";

// Runs the command. When the transmitter's TCC and TCC42 are both blank
// after trimming (or there is no transmitter row), shows string resource
// 1028 with "Transmitter Control Code (TCC)" in the error box and then
// calls `transmitterInformation` (the main window's transmitter command;
// may be empty). Otherwise makes TfmExtensionOfTime over `services` with
// `parent` as its owner, shows it modally and frees it when it closes.
// The Transmitter table's errors pass on.
void RunExtensionOfTime(const ExtensionOfTimeServices& services, const std::function<void()>& transmitterInformation,
                        QWidget* parent = nullptr);

} // namespace clients
