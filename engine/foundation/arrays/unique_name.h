// Unique object names: a prefix followed by the text of a new GUID. The
// engine names temporary indexes ("TEMPORARY_INDEX_" + GUID) and temporary
// result tables ("TEMPORARY_TABLE_" + GUID) with it. Safe from any thread.
#pragma once

#include <string>
#include <string_view>

namespace zod {

// `prefix` followed by a GUID never given out before in its 38-character
// form, "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}" with upper-case
// hexadecimal: a random GUID made once per process, numbered for each name.
std::string MakeUniqueName(std::string_view prefix);

} // namespace zod
