// Compute FICA on stored W-2 returns (w2_fica_run.h).
#include "forms/w2/w2_fica_run.h"

namespace forms::w2 {
} // namespace forms::w2
