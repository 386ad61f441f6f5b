// The process-wide name list of cipher classes. Each entry is the class
// name without everything up to and including its first "_"
// ("TCipher_Rijndael" -> "Rijndael"), "=" and an optional description,
// with the class attached. TCipher_Rijndael is registered at start; the
// engine itself looks nothing up here. Any thread may call these
// functions; the list is guarded by a critical section.
#pragma once

#include "engine/foundation/crypto/cipher.h"

#include <string>
#include <string_view>
#include <vector>

namespace zod {

struct TCipherRegistration {
    std::string Entry; // "Rijndael=description"
    const TCipherClass* Class;
};

// Adds `cipherClass`, or replaces its entry when it is registered already.
void RegisterCipher(const TCipherClass& cipherClass, std::string_view description = {});

// Removes the entry of `cipherClass`, if any.
void UnregisterCipher(const TCipherClass& cipherClass);

// The entries, in registration order.
std::vector<TCipherRegistration> RegisteredCiphers();

// The class registered under `name` (the part before "=", compared without
// regard to ASCII case), or nullptr.
const TCipherClass* FindCipher(std::string_view name);

// "Rijndael" for "TCipher_Rijndael".
std::string CipherEntryName(std::string_view className);

} // namespace zod
