// TZODScanDatabase: what a table scan reads of the database component of
// the table it scans: its name and its DisableTempFiles setting, which it
// passes on to the result tables of the operators above it. The statement
// that builds the scan fills it from the component. A plain value; not
// thread-safe.
#pragma once

#include <string>

namespace zod {

class TZODScanDatabase {
public:
    std::string DatabaseName;
    bool DisableTempFiles = false;
};

} // namespace zod
