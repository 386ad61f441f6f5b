// The cipher name list (see cipher_registry.h).
#include "engine/foundation/crypto/cipher_registry.h"

#include "engine/foundation/crypto/cipher_classes.h"
#include "platform/sync/critical_section.h"
#include "platform/text/ansi_case.h"

#include <algorithm>
#include <mutex>

namespace zod {

namespace {

// Keeps one process-wide list that pairs "name=description" strings with cipher class pointers, so
// that a class can be found by its short name. Registering, removing, listing and lookup all reach
// the list through TheRegistry and hold its lock while they touch it. Entries hold plain pointers
// and do not own the class, so a registered class object must outlive its entry.
struct Registry {
    platform::TCriticalSection lock;
    std::vector<TCipherRegistration> entries{{CipherEntryName(TCipher_Rijndael::Class().Name) + "=",
                                              &TCipher_Rijndael::Class()}};
};

// A function-local static is built once, on the first call, even when threads race for it, so
// registration also works from static initializers elsewhere.
Registry& TheRegistry() {
    static Registry registry;
    return registry;
}


} // namespace

std::string CipherEntryName(std::string_view className) {
    // Cuts at the first underscore only: "TCipher_A_B" gives "A_B". Without an underscore just a
    // leading "T" goes, so "TFoo" gives "Foo".
    const size_t underscore = className.find('_');
    if (underscore != std::string_view::npos) return std::string(className.substr(underscore + 1));
    if (!className.empty() && className.front() == 'T') className.remove_prefix(1);
    return std::string(className);
}

void RegisterCipher(const TCipherClass& cipherClass, std::string_view description) {
    std::string entry = CipherEntryName(cipherClass.Name) + "=" + std::string(description);
    Registry& registry = TheRegistry();
    std::lock_guard guard(registry.lock);
    for (TCipherRegistration& r : registry.entries) {
        // Identity is the address of the class, not its name. Two classes with the same short name
        // can both be listed, and FindCipher then returns the earlier one.
        if (r.Class == &cipherClass) {
            r.Entry = std::move(entry);
            return;
        }
    }
    registry.entries.push_back({std::move(entry), &cipherClass});
}

void UnregisterCipher(const TCipherClass& cipherClass) {
    Registry& registry = TheRegistry();
    std::lock_guard guard(registry.lock);
    std::erase_if(registry.entries, [&](const TCipherRegistration& r) { return r.Class == &cipherClass; });
}

std::vector<TCipherRegistration> RegisteredCiphers() {
    Registry& registry = TheRegistry();
    std::lock_guard guard(registry.lock);
    // The copy is made while the guard is still held, so the caller can walk it without the lock.
    return registry.entries;
}

const TCipherClass* FindCipher(std::string_view name) {
    Registry& registry = TheRegistry();
    std::lock_guard guard(registry.lock);
    for (const TCipherRegistration& r : registry.entries) {
        const std::string_view entry = r.Entry;
        if (platform::AnsiSameText(entry.substr(0, entry.find('=')), name)) return r.Class;
    }
    return nullptr;
}

} // namespace zod
