// The W-3 totals of an employer's W-2s (w3_totals.h).
#include "forms/w2/w3_totals.h"

namespace forms::w2 {
} // namespace forms::w2
