// The headless application service: Halt exits the process.
#include "platform/ui/application.h"

#include <cstdlib>

namespace platform::ui {

void HeadlessApplication::Halt(int exitCode) { std::exit(exitCode); }

} // namespace platform::ui
