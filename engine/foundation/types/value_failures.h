// RunUnlessValueFailure: runs work whose failure on the values it meets is
// an expected answer rather than an error of the program (a default text
// that only looks like an expression, a constant that does not convert to
// the type of the field it is compared with).
//
// A value failure is an engine error (EZODException) or one of the
// platform's conversion and arithmetic errors that the typed values and the
// numeric and date functions raise (EConvertError, EIntOverflow,
// EDivByZero, EZeroDivide, EOverflow, EInvalidOp). Anything else, above all
// running out of memory (platform::EOutOfMemory, std::bad_alloc) and
// programming errors (std::logic_error and the like), passes on to the
// caller. Any thread.
#pragma once

#include "engine/foundation/core/ezod_exception.h"
#include "platform/base/exception.h"

namespace zod {

// Runs `work()`; true when it completed, false when it raised a value
// failure (see above). Other exceptions pass on.
template <typename Work>
bool RunUnlessValueFailure(Work&& work) {
    try {
        work();
        return true;
    } catch (const EZODException&) {
    } catch (const platform::EConvertError&) {
    } catch (const platform::EIntOverflow&) {
    } catch (const platform::EDivByZero&) {
    } catch (const platform::EZeroDivide&) {
    } catch (const platform::EOverflow&) {
    } catch (const platform::EInvalidOp&) {
    }
    return false;
}

} // namespace zod
