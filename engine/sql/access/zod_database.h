// TZODDatabase: what the SQL engine reads of the access layer's database
// component: its name and its DisableTempFiles setting (a table scan passes
// it on to the result tables of the operators above it). It stands in for
// the database component until the access layer exists, which keeps these
// two members. A plain value; not thread-safe.
#pragma once

#include <string>

namespace zod {

class TZODDatabase {
public:
    std::string DatabaseName;
    bool DisableTempFiles = false;
};

} // namespace zod
