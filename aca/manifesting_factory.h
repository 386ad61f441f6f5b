// The program start's factory of the transmission management window:
// makes TfmManifesting over what the start hands it, wired to the main
// window's clipboard, AIR pages, Explore and launcher, with the commands
// other parts of the ACA filing code carry out.
// Qt's user-interface thread only.
#pragma once

#include "aca/manifesting_commands.h"
#include "shell/manifesting_context.h"

#include <memory>

class QDialog;

namespace aca {

std::unique_ptr<QDialog> MakeManifestingWindow(const shell::ManifestingContext& context,
                                               ManifestingCommands commands = {});

} // namespace aca
