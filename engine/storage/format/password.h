// TZODPassword: the database password record that travels with a database
// from the session to the disk page manager: the password text and the
// number (0-7) of the page encryption algorithm (see
// engine/foundation/crypto/page_encryption.h for the table). An empty text
// means an unencrypted database. Value type; any thread.
#pragma once

#include <cstdint>
#include <string>

namespace zod {

struct TZODPassword {
    std::string Password;
    uint8_t Algorithm = 0;

    // Whether the record asks for an encrypted database (non-empty text).
    bool IsEncrypted() const { return !Password.empty(); }

    friend bool operator==(const TZODPassword&, const TZODPassword&) = default;
};

} // namespace zod
