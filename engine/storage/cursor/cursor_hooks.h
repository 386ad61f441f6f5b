// What the cursor base needs of classes that live in the layers above it,
// registered by those layers at start-up: clearing a record bitmap (the
// table layer's TZODRecordBitmap) and binding a pushed-down condition to a
// cursor (the SQL engine's TZODExpression).
//
// Thread safety: the hooks are set once, before any cursor is opened, and
// only read afterwards.
#pragma once

namespace zod {

class TZODCursor;
class TZODExpression; // defined by the SQL engine
class TZODRecordBitmap; // defined by the table layer
class TZODAO; // the SQL engine's relational operator

struct TZODCursorHooks {
    // Empties `bitmap` (its Clear). Must be set before a cursor gets a
    // record bitmap.
    void (*ClearRecordBitmap)(TZODRecordBitmap& bitmap) = nullptr;
    // Binds `expression`'s field references to `cursor`, with the outer
    // operator and outer cursor of a correlated condition (either may be
    // nullptr).
    void (*BindExpressionToCursor)(TZODExpression& expression, TZODCursor& cursor, TZODAO* outerOperator,
                                   TZODCursor* outerCursor) = nullptr;
};

// Installs `hooks`, replacing the previous ones; answers the previous ones
// (tests put them back).
TZODCursorHooks SetCursorHooks(const TZODCursorHooks& hooks);

// The installed hooks; every member is nullptr until a layer registers it.
const TZODCursorHooks& CursorHooks();

} // namespace zod
