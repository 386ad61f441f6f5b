// The W-2's FICA arithmetic (w2_fica.h).
#include "forms/w2/w2_fica.h"

namespace forms::w2 {
} // namespace forms::w2
