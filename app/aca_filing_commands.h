// The transmission management window's commands that the ACA filing code
// carries out (acknowledgements and XREF files, uploads and test
// scenarios), bound to the program's services at program start.
#pragma once

#include "aca/manifesting_commands.h"
#include "shell/manifesting_context.h"

namespace app {

aca::ManifestingCommands AcaFilingCommands(const shell::ManifestingContext& context);

} // namespace app
