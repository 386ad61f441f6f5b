// TZODScanSearchCondition (see scan_search_condition.h).
#include "engine/foundation/arrays/scan_search_condition.h"

#include "engine/foundation/core/core_errors.h"
#include "engine/foundation/core/ezod_exception.h"
#include "engine/foundation/core/memory_manager.h"

#include <cstring>

namespace zod {

// Manages the key buffer of a scan condition, which is either owned or borrowed, as BufferNotOwned
// tells. The destructor and FreeKeyBuffer release only an owned buffer, and assigning from another
// condition gives the target its own copy of the key bytes. Expressions and nodes are copied as
// plain pointers, so both conditions then refer to the same objects.
TZODScanSearchCondition::~TZODScanSearchCondition() {
    if (KeyBuffer && !BufferNotOwned) MemoryManager().Release(KeyBuffer);
}

void TZODScanSearchCondition::Assign(const TZODScanSearchCondition& source) {
    if (&source == this) return;
    // Everything that can fail comes first, so that a failure changes nothing.
    ZODBuffer copy;
    if (source.KeyBuffer && source.KeyBufferSize > 0) {
        copy = AllocZODBuffer(source.KeyBufferSize);
        std::memcpy(copy.get(), source.KeyBuffer, static_cast<size_t>(source.KeyBufferSize));
    }
    std::vector<TZODScanExpression*> expressions = source.Expressions;
    std::vector<TZODScanNode*> nodes = source.Nodes;

    Operator = source.Operator;
    // A borrowed buffer is merely dropped. A failed release is remembered instead of thrown here,
    // so the fields below still get their new values.
    const bool intact = !KeyBuffer || BufferNotOwned || MemoryManager().Release(KeyBuffer);
    KeyBuffer = copy.release();
    BufferNotOwned = false;
    KeyBufferSize = source.KeyBufferSize;
    FieldCount = source.FieldCount;
    IndexID = source.IndexID;
    Expression = source.Expression;
    Redundant = source.Redundant;
    PartialKey = source.PartialKey;
    ExactRangeNode = source.ExactRangeNode;
    ExactRangeExpression = source.ExactRangeExpression;
    Expressions = std::move(expressions);
    Nodes = std::move(nodes);
    // The old buffer is gone either way; damage to it is reported last.
    if (!intact) throw EZODException(kErrMemoryOverrun, "Memory overrun detected");
}

void TZODScanSearchCondition::FreeKeyBuffer() {
    if (!KeyBuffer || BufferNotOwned) return;
    uint8_t* buffer = KeyBuffer;
    // Cleared before the memory is freed, so that if freeing throws, the destructor finds no
    // pointer to release a second time.
    KeyBuffer = nullptr;
    MemoryManager().FreeAndNillMem(buffer);
}

} // namespace zod
