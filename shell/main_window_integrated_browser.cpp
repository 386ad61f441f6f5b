// TqlMain's integrated browser command: until the program has its own
// browser window, the FIRE site opens in the default browser (the
// transmittal folder is already on the clipboard). User-interface thread.
#include "shell/main_window.h"

#include "platform/launcher/launcher.h"

#include <string>
#include <string_view>

namespace shell {

void TqlMain::ShowIntegratedBrowser(const std::string& transmittalFolder, bool testMode, std::string_view address) {
    (void)transmittalFolder;
    (void)testMode;
    services_.launcher.OpenUrl(address);
}

} // namespace shell
