// TZODCursorRecordBitmap: what the cursor base needs of its record bitmap,
// the set of records a filter, range or distinct count lets through. The
// bitmap itself (its bits, its building by a scan) belongs to the table
// layer, whose record bitmap class derives from this one; the cursor only
// empties it whenever what restricts it changes.
//
// Not thread-safe: used under its cursor's table lock.
#pragma once

namespace zod {

class TZODCursorRecordBitmap {
public:
    virtual ~TZODCursorRecordBitmap() = default;

    // Empties the bitmap and marks it not built, so that the next count or
    // step rebuilds it. Never raises.
    virtual void Clear() = 0;
};

} // namespace zod
