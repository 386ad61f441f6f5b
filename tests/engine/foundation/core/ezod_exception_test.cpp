// Message and code construction of the engine exception.
#include "engine/foundation/core/ezod_exception.h"

#include <gtest/gtest.h>

namespace zod {
namespace {

TEST(EZODException, CreateAppendsZeroPaddedCode) {
    struct Case {
        int32_t code;
        const char* text;
        const char* expected;
    } cases[] = {
        {30016, "Value is Null", "Value is Null - Native error: 30016"},
        {5, "x", "x - Native error: 00005"},
        {0, "", " - Native error: 00000"},
        {123456, "big", "big - Native error: 123456"},
    };
    for (const auto& c : cases) {
        const EZODException e(c.code, c.text);
        EXPECT_EQ(e.Message(), c.expected);
        EXPECT_EQ(e.NativeError(), c.code);
        EXPECT_STREQ(e.what(), c.expected);
    }
}

TEST(EZODException, CreateFmtFormatsAndPadsWithBlanks) {
    EXPECT_EQ(EZODException::CreateFmt(30004, "Memory limit exceeded (Limit = %d bytes)", 100).Message(),
              "Memory limit exceeded (Limit = 100 bytes) - Native error: 30004");
    EXPECT_EQ(EZODException::CreateFmt(5, "n=%d", 1).Message(), "n=1 - Native error:     5");
    EXPECT_EQ(EZODException::CreateFmt(30052, "Cannot cast from '%s' to '%s'", "BLOB", "STRING").Message(),
              "Cannot cast from 'BLOB' to 'STRING' - Native error: 30052");
}

TEST(EZODException, CreateFmtWithUnusableArgumentsKeepsTheFormat) {
    EXPECT_EQ(EZODException::CreateFmt(30340, "Unknown GetMem method type: %d").Message(),
              "Unknown GetMem method type: %d Arguments are invalid! - Native error: 30340");
    EXPECT_EQ(EZODException::CreateFmt(30340, "type: %d", "text").Message(),
              "type: %d Arguments are invalid! - Native error: 30340");
}

TEST(EZODException, IsAPlatformException) {
    try {
        throw EZODException(30445, "Cannot open database - incorrect password");
    } catch (const platform::Exception& e) {
        EXPECT_EQ(dynamic_cast<const EZODException&>(e).NativeError(), 30445);
    }
}

} // namespace
} // namespace zod
