// FilerCopiedRows: the state-id rows (CSID) and ALE group members
// (ALEGROUP) of a filer being copied in the filer edit window. They are
// read from the source filer when the copy starts and kept until the new
// client id is accepted; then they are stored once under that id and the
// lists are emptied. The lists grow as needed: a filer may carry any
// number of rows (a rolled-forward filer can hold more ALE members than a
// new group may take).
//
// Owned by one filer edit window; user-interface thread only.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace datamodel {
class TQLDM;
} // namespace datamodel

namespace clients {

// One CSID row without its client id.
struct CopiedStateId {
    std::string State;   // 2 characters
    std::string StateID; // 15 characters
    bool StateIndicator = false;
};

// One ALEGROUP member without its client id; the texts cut to the widths
// the group's columns hold.
struct CopiedAleMember {
    int32_t MFTE = 0;
    std::string Name1;       // 35 characters
    std::string Name2;       // 35 characters
    std::string NameControl; // 4 characters
    std::string TIN;         // 9 characters
};

class FilerCopiedRows {
public:
    // Replaces the lists with the rows of `clientId`: the data module's
    // Csid and ALEGroup (open) are filtered to it, read first to last, and
    // left filtered to the empty id. The engine's errors pass on.
    void Capture(datamodel::TQLDM& dataModule, std::string_view clientId);

    // Appends every kept row under `newId`, each list from its last row to
    // its first, CSID first. A row that fails to post (the data module's
    // error handler has reported it) is cancelled and skipped; the others
    // are still stored. The group-size limit of new ALE groups does not
    // apply to a copy. Afterwards both lists are empty, so a second call
    // stores nothing.
    void Store(datamodel::TQLDM& dataModule, std::string_view newId);

    bool Empty() const noexcept { return stateIds_.empty() && aleMembers_.empty(); }
    const std::vector<CopiedStateId>& StateIds() const noexcept { return stateIds_; }
    const std::vector<CopiedAleMember>& AleMembers() const noexcept { return aleMembers_; }

private:
    std::vector<CopiedStateId> stateIds_;
    std::vector<CopiedAleMember> aleMembers_;
};

} // namespace clients
