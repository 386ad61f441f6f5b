// The one-shot page requests with which a form window opens the client
// edit window on a given page: a form window sets its request just before
// it opens the client window, and the client window, when it opens an
// existing client for editing while a form window is active, honours the
// first request that is set (and whose condition holds), clears that one
// and leaves the others set. The main window holds one set per run.
// User-interface thread only.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

namespace shell {

// In the order the client window looks at them.
enum class ClientPage : uint8_t {
    RTN,                 // General page, the RTN field
    StateID,             // State ID page, the state combo box
    ACAContact,          // Contacts page, the ACA contact's first name
    CustomizeMISC,       // Customize page for the 1099-MISC
    CustomizeNEC,        // Customize page for the 1099-NEC
    ALEGroup,            // ALE Group page, its Manage button
    DGE,                 // DGE page, the first DGE name
    Instructions1098T,   // 1098-T Instructions page: only while the 1098-T window is active
    Setup1098,           // 1098 Setup page: only while the 1098 window is active
};

inline constexpr int32_t kClientPageCount = 9;

class ClientPageRequests {
public:
    void Set(ClientPage page, bool value) { set_[static_cast<size_t>(page)] = value; }
    bool IsSet(ClientPage page) const { return set_[static_cast<size_t>(page)]; }
    // The first request that is set and whose condition holds for the
    // active form window (its form index), cleared; std::nullopt when none.
    std::optional<ClientPage> Take(int32_t activeFormIndex);

private:
    std::array<bool, kClientPageCount> set_{};
};

} // namespace shell
