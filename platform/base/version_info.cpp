// The program's version data: the values stamped by the build
// (QY_PRODUCT_VERSION, QY_SERVICE_PACK, QY_LEGAL_COPYRIGHT, set in
// platform/base/CMakeLists.txt), unless a test replaced them. One
// user-interface thread.
#include "platform/base/version_info.h"

#ifndef QY_PRODUCT_VERSION
#error "QY_PRODUCT_VERSION is set by the build (platform/base/CMakeLists.txt)"
#endif

namespace platform {

namespace {

// Outer empty: the stamped data; inner empty: replaced by "none".
std::optional<std::optional<VersionInfo>> g_replacedVersionInfo;

} // namespace

std::optional<VersionInfo> ProgramVersionInfo() {
    if (g_replacedVersionInfo) return *g_replacedVersionInfo;
    return VersionInfo{QY_PRODUCT_VERSION, QY_SERVICE_PACK, QY_LEGAL_COPYRIGHT};
}

void SetProgramVersionInfo(std::optional<VersionInfo> info) { g_replacedVersionInfo = std::move(info); }

void ResetProgramVersionInfo() { g_replacedVersionInfo.reset(); }

} // namespace platform
