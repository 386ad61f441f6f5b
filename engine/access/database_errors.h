// Errors of the database access components: the native codes they raise or
// recognise, and EZODDatabaseError, the exception of the components' own
// property and state checks (those carry no native code). Any thread.
#pragma once

#include "platform/base/exception.h"

#include <cstdint>
#include <string>
#include <utility>

namespace zod {

inline constexpr int32_t kErrInvalidSessionName = 20002;      // "Invalid session name '%s'"
inline constexpr int32_t kErrDatabaseAlreadyOpen = 20092;     // "Cannot create database. Database is already open"
inline constexpr int32_t kErrNotInTransaction = 20229;        // "Database is not within a transaction. Cannot perform operation"
inline constexpr int32_t kErrCannotConvertDatabase = 20238; // "Cannot convert database to the new format. ..."
inline constexpr int32_t kErrPasswordInvalid = 20298;         // "Database password is invalid."
inline constexpr int32_t kErrIncorrectPassword = 30445;       // "Cannot open database - incorrect password"

// A refusal of a database or session component; the component's name is
// not put in front of the message.
class EZODDatabaseError : public platform::Exception {
public:
    explicit EZODDatabaseError(std::string message) : platform::Exception(std::move(message)) {}
};

} // namespace zod
