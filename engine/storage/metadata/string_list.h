// TZODStringList: the ordered list of names or option words (field names,
// "ASC"/"DESC", "CASE"/"NO_CASE") that index look-ups, projections and
// cursor requests take. A plain value; safe to share read-only.
#pragma once

#include <string>
#include <vector>

namespace zod {

using TZODStringList = std::vector<std::string>;

} // namespace zod
