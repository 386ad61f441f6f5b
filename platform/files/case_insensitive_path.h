// Looking up a file by a name whose letters may differ in case from the
// name on the disk: archives and settings written on case-blind systems
// store names in one case, Linux folders keep them as they were made.
#pragma once

#include <string>
#include <string_view>

namespace platform {

// `path` with each leading component that exists spelled as on the disk:
// a component is taken as it stands when it exists so, else the only
// entry of its folder that equals it without regard to ASCII case (the
// first in name order when several do). From the first component that
// cannot be found on, the rest stays as given, so the answer is also the
// name to create. Relative paths resolve against the current folder. Never
// raises; unreadable folders count as holding nothing.
std::string ResolvePathIgnoringCase(std::string_view path);

// The on-disk name of the file or folder `path` names without regard to
// case, or "" when none exists.
std::string FindPathIgnoringCase(std::string_view path);

} // namespace platform
