// Native error codes raised by the B-tree pages, key path stepping and the
// page indexes, so that callers and tests recognise a condition by number.
// Constants only; any thread.
#pragma once

#include <cstdint>

namespace zod {

// TZODBTreePage and its controllers.
inline constexpr int32_t kErrBTreeInsertIntoLeaf = 20020;     // "Internal index error"
inline constexpr int32_t kErrBTreeDeleteChildOfLeaf = 20024;  // "Internal index error"
inline constexpr int32_t kErrBTreePageEmpty = 20025;          // "Index error: page is empty"
inline constexpr int32_t kErrBTreeLeafOrder = 20028;          // "Index integrity error. PageNo=%d EntryNo=%d"
inline constexpr int32_t kErrBTreeNodeOrder = 20029;
inline constexpr int32_t kErrBTreeLeftChildAbove = 20030;
inline constexpr int32_t kErrBTreeRightChildBelow = 20031;
inline constexpr int32_t kErrBTreeCircularLink = 20032;       // "Index integrity error. Circular links. ..."
inline constexpr int32_t kErrBTreeLeftLink = 20033;           // "Index integrity error. Invlaid leaf link. ..."
inline constexpr int32_t kErrBTreeRightLink = 20034;
inline constexpr int32_t kErrBTreeRecordOrder = 20194;
// Stored bytes that cannot belong to a sound tree, found when a page is taken
// or a descent goes on: fields that do not fit the page or the tree's keys,
// a descent deeper than a key path can hold, a leaf chain that runs in a
// circle.
inline constexpr int32_t kErrBTreePageDamaged = 20026;  // "Index page is damaged. PageNo=%d ..."
inline constexpr int32_t kErrBTreeTooDeep = 20035;      // "Index is damaged: deeper than %d levels. PageNo=%d"
inline constexpr int32_t kErrBTreeLeafCycle = 20036;    // "Index is damaged: circular leaf links. PageNo=%d"
inline constexpr int32_t kErrBTreeTooManyVisits = 20038; // "Index is damaged: a descent visits more pages ..."

// TZODBTreePageIndex and its descendants.
inline constexpr int32_t kErrPageIndexGetKeyPosition = 20103;   // "Index error: invalid position"
inline constexpr int32_t kErrPageIndexNextPosition = 20099;
inline constexpr int32_t kErrPageIndexNextPage = 20100;         // "Index error: invalid page number"
inline constexpr int32_t kErrPageIndexPriorPosition = 20101;
inline constexpr int32_t kErrPageIndexPriorPage = 20102;
inline constexpr int32_t kErrPageIndexNextUnknown = 20104;      // "Invalid page number"
inline constexpr int32_t kErrPageIndexPriorUnknown = 20105;
inline constexpr int32_t kErrPageIndexFull = 20106;             // "Cannot add data item to page. Page is full"
inline constexpr int32_t kErrPageIndexGetValuePosition = 20107;
inline constexpr int32_t kErrPageIndexSetValuePosition = 20108;
inline constexpr int32_t kErrPageIndexReduceNoRoot = 20110;     // "Invalid page number"
inline constexpr int32_t kErrPageIndexReduceUnknown = 20111;
inline constexpr int32_t kErrPageIndexReduceEmpty = 20112;      // "Index error: page is empty"
inline constexpr int32_t kErrPageIndexRecNoBeyond = 20113;      // "Cannot set RecNo greater than RecordCount"
inline constexpr int32_t kErrPageIndexRecNoUnknown = 20114;     // "Invalid page number"
inline constexpr int32_t kErrPageIndexFirstNoRoot = 20115;      // "Index error: invalid page number"
inline constexpr int32_t kErrPageIndexLastNoRoot = 20116;
inline constexpr int32_t kErrPageIndexFindNoRoot = 20117;
inline constexpr int32_t kErrPageIndexAddNoRoot = 20118;
inline constexpr int32_t kErrPageIndexRecordCount = 20292;      // "Invalid table RecordPageIndex or MostUpdated. ..."

} // namespace zod
