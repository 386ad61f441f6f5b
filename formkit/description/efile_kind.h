// The kinds of electronic file a form's returns are filed in: the IRS
// information return file (FIRE), the SSA wage file (EFW2), the SSA wage
// correction file (EFW2C) and the IRS ACA file (AIR). A form's description
// names its kind (FormFiling::filing); the e-file commands read it
// instead of the form's name.
//
// Constant data; any thread.
#pragma once

#include <cstdint>

namespace formkit {

enum class EfileKind : uint8_t { IrsFire, SsaEfw2, SsaEfw2c, IrsAir };

} // namespace formkit
