// EReportError: a report definition the generation cannot run (an
// aggregate or system-data text it does not know, a total beyond the
// range of its column's type). Errors of the data set and of the report's
// own events are not wrapped: they pass on as raised.
#pragma once

#include "platform/base/exception.h"

namespace report {

class EReportError : public platform::Exception {
public:
    using platform::Exception::Exception;
};

} // namespace report
