// The small value types shared by the data set, its fields and its data
// links: states, data events, record-fetch modes and results, bookmark
// flags, error actions, filter and locate options, BLOB stream modes, and
// the raw record buffer and bookmark types. Plain values; any thread.
#pragma once

#include <cstdint>
#include <vector>

namespace platform {

// A record buffer: raw bytes allocated and freed by the data set's
// descendant (AllocRecordBuffer / FreeRecordBuffer); its layout is the
// descendant's, except for the calculated-field area it reserves.
using TRecordBuffer = uint8_t*;

// A bookmark: the descendant's bookmark bytes (BookmarkSize of them). An
// empty vector is "no bookmark".
using TBookmark = std::vector<uint8_t>;

// A currency amount in ten-thousandths (the platform's Currency).
using TCurrency = int64_t;

enum TDataSetState : uint8_t {
    dsInactive,
    dsBrowse,
    dsEdit,
    dsInsert,
    dsSetKey,
    dsCalcFields,
    dsFilter,
    dsNewValue,
    dsOldValue,
    dsCurValue,
    dsBlockRead,
    dsInternalCalc,
    dsOpening,
};

// What a DataEvent tells the data links (the `info` argument's meaning in
// brackets).
enum TDataEvent : uint8_t {
    deFieldChange,        // (the TField*)
    deRecordChange,       // (a TField* or null)
    deDataSetChange,      // (0)
    deDataSetScroll,      // (scroll distance of the buffer ring)
    deLayoutChange,       // (0)
    deUpdateRecord,       // (0)
    deUpdateState,        // (0)
    deCheckBrowseMode,    // (0)
    dePropertyChange,     // (0)
    deFieldListChange,    // (0)
    deFocusControl,       // (the TField*)
    deParentScroll,       // (0)
    deConnectChange,      // (0)
    deReconcileError,     // (0)
    deDisabledStateChange,// (0)
};

enum TGetMode : uint8_t { gmCurrent, gmNext, gmPrior };
enum TGetResult : uint8_t { grOK, grBOF, grEOF, grError };
enum TBookmarkFlag : uint8_t { bfCurrent, bfBOF, bfEOF, bfInserted };

// How Resync rebuilds the buffer ring around the cursor's record.
enum TResyncModeFlag : uint8_t { rmExact = 1, rmCenter = 2 };
using TResyncMode = uint8_t; // a set of TResyncModeFlag

// The answer of an OnPostError / OnEditError / OnDeleteError handler.
enum TDataAction : uint8_t { daFail, daAbort, daRetry };

enum TFilterOption : uint8_t { foCaseInsensitive = 1, foNoPartialCompare = 2 };
using TFilterOptions = uint8_t; // a set of TFilterOption

enum TLocateOption : uint8_t { loCaseInsensitive = 1, loPartialKey = 2 };
using TLocateOptions = uint8_t; // a set of TLocateOption

enum TBlobStreamMode : uint8_t { bmRead, bmWrite, bmReadWrite };

enum TFieldKind : uint8_t { fkData, fkCalculated, fkLookup, fkInternalCalc };

} // namespace platform
