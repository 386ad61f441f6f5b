// TZODSequenceSession: what the field manager needs of a session to keep
// sequences (autoincrement fields drawn as sequences): whether the session
// is multi-user, and the session's own last value of a sequence, held as a
// named object under the field definition's object ID. The session layer
// implements it; the field manager borrows one for each call that needs it.
//
// Thread safety: a session is used by one thread at a time; the field
// manager calls it under the table's lock.
#pragma once

#include <cstdint>
#include <optional>

namespace zod {

class TZODSequenceSession {
public:
    virtual ~TZODSequenceSession() = default;

    // Whether other processes share the database (last values the session
    // never drew are then unknown to it).
    virtual bool IsMultiUser() const = 0;

    // The last value this session drew or recorded for the sequence of the
    // field with object ID `objectID`; empty when it has none.
    virtual std::optional<int64_t> FindSequenceLastValue(int32_t objectID) const = 0;

    // Stores `value` as the session's last value for that sequence,
    // replacing the one it had.
    virtual void AddSequenceLastValue(int32_t objectID, int64_t value) = 0;
};

} // namespace zod
