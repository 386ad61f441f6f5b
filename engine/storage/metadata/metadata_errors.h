// Native error codes raised by the table metadata definitions (fields,
// indexes, constraints and their lists) and by record-buffer field access,
// so that callers and tests recognise a condition by number. Constants
// only; any thread.
#pragma once

#include <cstdint>

namespace zod {

// Index definitions.
inline constexpr int32_t kErrIndexListLengthsDesc = 10276;    // "Error - different list lengths. L1 = %d, L2 = %d"
inline constexpr int32_t kErrIndexListLengthsCase = 10277;
inline constexpr int32_t kErrIndexColumnsLengthsDesc = 10278;
inline constexpr int32_t kErrIndexColumnsLengthsCase = 10279;
inline constexpr int32_t kErrIndexFieldNamesNil = 10389;      // "Nil pointer occured"
inline constexpr int32_t kErrIndexDescFieldsNil = 10390;
inline constexpr int32_t kErrIndexCaseFieldsNil = 10391;

// Definition lists.
inline constexpr int32_t kErrDuplicateFieldName = 10424;      // "Duplicate field name %s"
inline constexpr int32_t kErrListIndexOutOfBounds = 10592;    // "List index out of bounds (%d)"
inline constexpr int32_t kErrDefinitionNil = 10596;           // "Nil pointer occured"

// Field definitions and record layout.
inline constexpr int32_t kErrUnsupportedDataType = 30007;     // "Unsupported data type '%s'"
inline constexpr int32_t kErrInvalidFieldSize = 10593;        // "Invalid size %d of field '%s'"
inline constexpr int32_t kErrRecordTooLarge = 10594;          // "Record size exceeds %d bytes"
inline constexpr int32_t kErrReadBlobFromBuffer = 10590;      // "Cannot read BLOB field '%s' from a record buffer"
inline constexpr int32_t kErrWriteBlobIntoBuffer = 10591;     // "Cannot write BLOB field '%s' into a record buffer"

// Constraint definitions.
inline constexpr int32_t kErrNotImplemented = 30035;          // "Not implemented yet"
inline constexpr int32_t kErrUnknownConstraintType = 30316;   // "Unknown Constraint Type: '%d'"

// Stream forms of the definitions and their lists: one code per stored
// item, writing / reading, with the stream helpers' messages ("Cannot write
// to stream. ..." / "Cannot read from stream. ...", the latter also for a
// count that cannot be sound).
inline constexpr int32_t kErrObjectDefWriteNameLength = 10158;
inline constexpr int32_t kErrObjectDefWriteName = 10159;
inline constexpr int32_t kErrObjectDefWriteObjectID = 10160;
inline constexpr int32_t kErrObjectDefReadNameLength = 10161;
inline constexpr int32_t kErrObjectDefReadName = 10162;
inline constexpr int32_t kErrObjectDefReadObjectID = 10163;
inline constexpr int32_t kErrIndexDefWriteIndexType = 10187;
inline constexpr int32_t kErrIndexDefWriteUnique = 10188;
inline constexpr int32_t kErrIndexDefWritePrimary = 10189;
inline constexpr int32_t kErrIndexDefWriteColumnCount = 10190;
inline constexpr int32_t kErrIndexDefWriteRootPageNo = 10191;
inline constexpr int32_t kErrIndexColumnWriteFieldNameLength = 10192;
inline constexpr int32_t kErrIndexColumnWriteFieldName = 10193;
inline constexpr int32_t kErrIndexColumnWriteDescending = 10194;
inline constexpr int32_t kErrIndexColumnWriteCaseInsensitive = 10195;
inline constexpr int32_t kErrIndexColumnWriteMaxIndexedSize = 10196;
inline constexpr int32_t kErrIndexDefReadIndexType = 10197;
inline constexpr int32_t kErrIndexDefReadUnique = 10198;
inline constexpr int32_t kErrIndexDefReadPrimary = 10199;
inline constexpr int32_t kErrIndexDefReadColumnCount = 10200;
inline constexpr int32_t kErrIndexDefReadRootPageNo = 10201;
inline constexpr int32_t kErrIndexColumnReadFieldNameLength = 10202;
inline constexpr int32_t kErrIndexColumnReadFieldName = 10203;
inline constexpr int32_t kErrIndexColumnReadDescending = 10204;
inline constexpr int32_t kErrIndexColumnReadCaseInsensitive = 10205;
inline constexpr int32_t kErrIndexColumnReadMaxIndexedSize = 10206;
inline constexpr int32_t kErrDefListReadCount = 20169;
inline constexpr int32_t kErrDefListWriteCount = 20168;
inline constexpr int32_t kErrConstraintListReadType = 10208;
inline constexpr int32_t kErrConstraintListWriteType = 10207;
inline constexpr int32_t kErrFieldDefWriteBaseType = 10164;
inline constexpr int32_t kErrFieldDefWriteAdvancedType = 10165;
inline constexpr int32_t kErrFieldDefWriteSize = 10166;
inline constexpr int32_t kErrFieldDefWriteBlobCompressionAlgorithm = 10167;
inline constexpr int32_t kErrFieldDefWriteBlobCompressionMode = 10168;
inline constexpr int32_t kErrFieldDefWriteBlobBlockSize = 10169;
inline constexpr int32_t kErrFieldDefWriteAutoincIncrement = 30407;
inline constexpr int32_t kErrFieldDefWriteAutoincInitialValue = 30408;
inline constexpr int32_t kErrFieldDefWriteAutoincMinValue = 30409;
inline constexpr int32_t kErrFieldDefWriteAutoincMaxValue = 30410;
inline constexpr int32_t kErrFieldDefWriteAutoincCycled = 30411;
inline constexpr int32_t kErrFieldDefReadBaseType = 10170;
inline constexpr int32_t kErrFieldDefReadAdvancedType = 10171;
inline constexpr int32_t kErrFieldDefReadSize = 10172;
inline constexpr int32_t kErrFieldDefReadBlobCompressionAlgorithm = 10173;
inline constexpr int32_t kErrFieldDefReadBlobCompressionMode = 10174;
inline constexpr int32_t kErrFieldDefReadBlobBlockSize = 10175;
inline constexpr int32_t kErrFieldDefReadAutoincIncrement = 30412;
inline constexpr int32_t kErrFieldDefReadAutoincInitialValue = 30413;
inline constexpr int32_t kErrFieldDefReadAutoincMinValue = 30414;
inline constexpr int32_t kErrFieldDefReadAutoincMaxValue = 30415;
inline constexpr int32_t kErrFieldDefReadAutoincCycled = 30416;
inline constexpr int32_t kErrNotNullDefWriteTableID = 10219;
inline constexpr int32_t kErrNotNullDefWriteReservedID = 10220;
inline constexpr int32_t kErrNotNullDefWriteTargetID = 10221;
inline constexpr int32_t kErrNotNullDefWriteTableNameCount = 10222;
inline constexpr int32_t kErrNotNullDefWriteTableName = 10223;
inline constexpr int32_t kErrNotNullDefNameTooLong = 10237;  // "Name '%s' is too long to be stored"
inline constexpr int32_t kErrNotNullDefWriteReservedNameCount = 10224;
inline constexpr int32_t kErrNotNullDefWriteReservedName = 10225;
inline constexpr int32_t kErrNotNullDefWriteTargetNameCount = 10226;
inline constexpr int32_t kErrNotNullDefWriteTargetName = 10227;
inline constexpr int32_t kErrNotNullDefReadTableID = 10228;
inline constexpr int32_t kErrNotNullDefReadReservedID = 10229;
inline constexpr int32_t kErrNotNullDefReadTargetID = 10230;
inline constexpr int32_t kErrNotNullDefReadTableNameCount = 10231;
inline constexpr int32_t kErrNotNullDefReadTableName = 10232;
inline constexpr int32_t kErrNotNullDefReadReservedNameCount = 10233;
inline constexpr int32_t kErrNotNullDefReadReservedName = 10234;
inline constexpr int32_t kErrNotNullDefReadTargetNameCount = 10235;
inline constexpr int32_t kErrNotNullDefReadTargetName = 10236;
inline constexpr int32_t kErrUniqueDefWriteTableID = 30303;
inline constexpr int32_t kErrUniqueDefWriteReservedID = 30304;
inline constexpr int32_t kErrUniqueDefWriteTargetID = 30305;
inline constexpr int32_t kErrUniqueDefWriteTableName = 30306;
inline constexpr int32_t kErrUniqueDefWriteReservedName = 30307;
inline constexpr int32_t kErrUniqueDefWriteTargetName = 30308;
inline constexpr int32_t kErrUniqueDefWriteColumnCount = 30309;
inline constexpr int32_t kErrUniqueColumnWriteFieldID = 30310;
inline constexpr int32_t kErrUniqueColumnWriteFieldName = 30311;
inline constexpr int32_t kErrUniqueDefReadTableID = 30312;
inline constexpr int32_t kErrUniqueDefReadReservedID = 30313;
inline constexpr int32_t kErrUniqueDefReadTargetID = 30314;
inline constexpr int32_t kErrUniqueDefReadTableName = 30315;
inline constexpr int32_t kErrUniqueDefReadReservedName = 30317;
inline constexpr int32_t kErrUniqueDefReadTargetName = 30318;
inline constexpr int32_t kErrUniqueDefReadColumnCount = 30321;
inline constexpr int32_t kErrUniqueColumnReadFieldID = 30322;
inline constexpr int32_t kErrUniqueColumnReadFieldName = 30323;

} // namespace zod
