// The effective user's login name comes from the password database.
#include "platform/base/logon_user_name.h"

#include <gtest/gtest.h>

#include <pwd.h>
#include <unistd.h>

namespace platform {
namespace {

TEST(LogonUserName, IsTheEffectiveUsersLoginName) {
    const passwd* entry = ::getpwuid(::geteuid());
    if (entry == nullptr) GTEST_SKIP() << "the effective user has no password entry";
    EXPECT_EQ(LogonUserName(), entry->pw_name);
}

} // namespace
} // namespace platform
