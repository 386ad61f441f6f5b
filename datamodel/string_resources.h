// The program's string table: texts the code reaches by number (window
// titles, messages, format strings). Fixed at build time; safe from any
// thread.
#pragma once

#include <cstdint>
#include <string_view>

namespace datamodel {

// Numbers of the texts the code names.
inline constexpr int32_t kStrProgramTitle = 100;      // "QUILLORY - Tax Form Preparation for 2024"
inline constexpr int32_t kStrShortDateFormat = 121;   // "MM/DD/YY"
inline constexpr int32_t kStrFormsDivision = 150;     // "Quillory Forms Division"
inline constexpr int32_t kStrAccessDenied = 505;      // "Access denied!"
inline constexpr int32_t kStrBackupRestoreHint = 513; // "Backup/Restore Utility|"
inline constexpr int32_t kStrUnableToCreateTable = 530; // "Unable to create table "
inline constexpr int32_t kStrDeleteWhereEquals = 531;   // "DELETE FROM %s WHERE %s='%s'"

// The text numbered `id`; empty when the table has no such text.
std::string_view LoadStr(int32_t id);

} // namespace datamodel
