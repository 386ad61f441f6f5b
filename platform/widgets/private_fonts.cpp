// Private fonts over Qt's application fonts: each registered file keeps the
// font id Qt gave it, in the order of registration. One user-interface
// thread.
#include "platform/widgets/private_fonts.h"

#include "platform/widgets/qt_text.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QString>

#include <algorithm>
#include <filesystem>

namespace platform::widgets {

namespace {

struct PrivateFontEntry {
    std::string path;
    int fontId = -1;
};

std::vector<PrivateFontEntry>& RegisteredPrivateFonts() {
    static std::vector<PrivateFontEntry> fonts;
    return fonts;
}

std::vector<PrivateFontEntry>::iterator FindPrivateFont(std::string_view path) {
    auto& fonts = RegisteredPrivateFonts();
    return std::find_if(fonts.begin(), fonts.end(), [&](const PrivateFontEntry& f) { return f.path == path; });
}

} // namespace

bool AddPrivateFont(std::string_view path) {
    if (FindPrivateFont(path) != RegisteredPrivateFonts().end()) return true;
    std::error_code error;
    if (path.empty() || QGuiApplication::instance() == nullptr ||
        !std::filesystem::is_regular_file(std::filesystem::path(path), error))
        return false;
    const int fontId = QFontDatabase::addApplicationFont(platform::ui::PathToQString(path));
    if (fontId < 0) return false;
    RegisteredPrivateFonts().push_back(PrivateFontEntry{std::string(path), fontId});
    return true;
}

bool RemovePrivateFont(std::string_view path) {
    const auto found = FindPrivateFont(path);
    if (found == RegisteredPrivateFonts().end()) return false;
    if (QGuiApplication::instance() != nullptr) QFontDatabase::removeApplicationFont(found->fontId);
    RegisteredPrivateFonts().erase(found);
    return true;
}

std::vector<std::string> PrivateFonts() {
    std::vector<std::string> paths;
    for (const PrivateFontEntry& font : RegisteredPrivateFonts()) paths.push_back(font.path);
    return paths;
}

} // namespace platform::widgets
