// The engine's record-level error: the text and message of every code, the
// failure text of code -8, and how result codes and preparation failures
// become the error.
#include "engine/access/engine_error.h"

#include "engine/foundation/core/ezod_exception.h"

#include <gtest/gtest.h>

#include <string>

namespace zod {
namespace engine_error_test {
namespace {

TEST(EZODEngineError, EveryCodeHasItsMessage) {
    struct Case {
        int32_t code;
        const char* message;
    };
    const Case cases[] = {
        {-1, "Korvane Engine Error # -1 Error adding record"},
        {-2, "Korvane Engine Error # -2 Error updating record"},
        {-3, "Korvane Engine Error # -3 Error deleting record"},
        {-4, "Korvane Engine Error # -4 Error updating record - record was modified by other process"},
        {-5, "Korvane Engine Error # -5 Error deleting record - record was modified by other process"},
        {-6, "Korvane Engine Error # -6 Error updating record - record was deleted by other process"},
        {-7, "Korvane Engine Error # -7 Error deleting record - record was deleted by other process"},
        {-8, "Korvane Engine Error # -8 the given text"},
        {-9, "Korvane Engine Error # -9 Cannot update record in temporary mode"},
        {-10, "Korvane Engine Error # -10 Cannot delete record in temporary mode"},
        {-11, "Korvane Engine Error # -11 Cannot cancel operation in temporary mode"},
        {-12, "Korvane Engine Error # -12 Record is locked"},
        {-13, "Korvane Engine Error # -13 Table is locked"},
        // Outside -13..-1 there is no text: the message ends in the code
        // and one blank.
        {0, "Korvane Engine Error # 0 "},
        {1, "Korvane Engine Error # 1 "},
        {-14, "Korvane Engine Error # -14 "},
        {-1000, "Korvane Engine Error # -1000 "},
    };
    for (const Case& c : cases) {
        const EZODEngineError error(c.code, "the given text");
        EXPECT_EQ(error.Message(), c.message) << c.code;
        EXPECT_STREQ(error.what(), c.message) << c.code;
        EXPECT_EQ(error.ErrorCode(), c.code);
        EXPECT_EQ(std::string(error.Message()), std::string(EZODEngineError::kMessagePrefix) + std::to_string(c.code) +
                                                    " " + error.ErrorText())
            << c.code;
    }
}

TEST(EZODEngineError, OnlyCodeMinus8TakesTheGivenText) {
    EXPECT_EQ(EZODEngineError(-8, "X").ErrorText(), "X");
    EXPECT_EQ(EZODEngineError(-8, "X").Message(), "Korvane Engine Error # -8 X");
    EXPECT_EQ(EZODEngineError(-8, "").Message(), "Korvane Engine Error # -8 ");
    EXPECT_EQ(EZODEngineError(-12, "ignored").ErrorText(), "Record is locked");
    EXPECT_EQ(EZODEngineError(-20, "ignored").ErrorText(), "");
    EXPECT_EQ(EZODEngineError::TextOf(-8), "");
    EXPECT_EQ(EZODEngineError::TextOf(eecTableLocked), "Table is locked");
}

// A failure while the record was prepared (a constraint violation, an
// exhausted auto-increment) keeps its whole text, native code included.
TEST(EZODEngineError, PreparationFailuresBecomeCodeMinus8) {
    const EZODException failure =
        EZODException::CreateFmt(20217, "Constraint unique '%s' violated. Duplicate found.", "PK_Client");
    const EZODEngineError error = EngineErrorFromPreparation(failure);
    EXPECT_EQ(error.ErrorCode(), eecPrepareFailed);
    EXPECT_EQ(error.ErrorText(), "Constraint unique 'PK_Client' violated. Duplicate found. - Native error: 20217");
    EXPECT_EQ(error.Message(), "Korvane Engine Error # -8 Constraint unique 'PK_Client' violated. Duplicate found."
                               " - Native error: 20217");

    // Any other failure keeps its text as well.
    const platform::EConvertError conversion("'x' is not a valid integer value");
    EXPECT_EQ(EngineErrorFromPreparation(conversion).Message(),
              "Korvane Engine Error # -8 'x' is not a valid integer value");
}

TEST(EZODEngineError, NonZeroResultCodesAreRaised) {
    EXPECT_NO_THROW(CheckRecordResult(eecNone, "anything"));
    try {
        CheckRecordResult(eecRecordLocked, "");
        FAIL() << "no error raised";
    } catch (const EZODEngineError& e) {
        EXPECT_EQ(e.ErrorCode(), -12);
        EXPECT_EQ(e.Message(), "Korvane Engine Error # -12 Record is locked");
    }
    try {
        CheckRecordResult(eecPrepareFailed, "Value in field 'Id' cannot be null");
        FAIL() << "no error raised";
    } catch (const platform::Exception& e) {
        EXPECT_EQ(e.Message(), "Korvane Engine Error # -8 Value in field 'Id' cannot be null");
    }
}

} // namespace
} // namespace engine_error_test
} // namespace zod
