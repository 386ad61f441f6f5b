// Rewrites the column types of a CREATE TABLE statement written for other
// engines into this engine's type names, so that the sqllogictest files run
// unchanged:
//   INT, INTEGER -> INTEGER      BIGINT -> LARGEINT     TINYINT -> SHORTINT
//   REAL, FLOAT, DOUBLE [PRECISION], NUMERIC/DECIMAL[(p,s)] -> FLOAT
//   TEXT, CLOB, VARCHAR without a size -> VARCHAR(255)
//   VARCHAR(n), CHAR(n), SMALLINT, BOOLEAN, DATE ... stay as written.
// Only the word after each column name is looked at; other statements,
// quoted text and names are left alone.
//
// Pure function; any thread.
#pragma once

#include <string>
#include <string_view>

namespace slt {

std::string MapCreateTableTypes(std::string_view sql);

} // namespace slt
