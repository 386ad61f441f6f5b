// The images of the e-file viewer's tree: eight small pictures of 14 by 14
// pixels drawn by the program itself, looked up by the resource names the
// viewer's image list holds, in its order (index 0 "BMPNOCLI" ... 7
// "BMPERRRECORD"). White is transparent.
//
// Qt's user-interface thread only; a QGuiApplication must exist.
#pragma once

#include <QPixmap>

#include <array>
#include <string_view>

namespace formkit {

inline constexpr int kMagViewerImageSize = 14;

// The resource names in image-list order.
inline constexpr std::array<std::string_view, 8> kMagViewerImageNames = {
    "BMPNOCLI", "BMPCLIENTCLOSED", "BMPPERSON", "BMPFORM", "BMPROOT", "BMPPERSONSIT", "BMPCLIENTOPEN", "BMPERRRECORD"};

// The indexes the tree uses.
inline constexpr int kMagImageNoClient = 0;
inline constexpr int kMagImageFilerClosed = 1;
inline constexpr int kMagImagePersonSelected = 2;
inline constexpr int kMagImageForm = 3;
inline constexpr int kMagImageRoot = 4;
inline constexpr int kMagImagePerson = 5;
inline constexpr int kMagImageFilerOpen = 6;
inline constexpr int kMagImageErrorRecord = 7;

// The picture of the resource `name`; a null pixmap for an unknown name.
QPixmap MagViewerBitmap(std::string_view name);

} // namespace formkit
