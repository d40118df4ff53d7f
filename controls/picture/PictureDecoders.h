#pragma once
// The decoder of each picture format, for DecodePicture; each takes the whole
// file and gives none for anything it cannot decode soundly.

#include <optional>

#include "controls/picture/Picture.h"

namespace tsx::picture_detail {

std::optional<Picture> DecodeJpeg(BytesView bytes);
std::optional<Picture> DecodeBmp(BytesView bytes);
std::optional<Picture> DecodeIconOrCursor(BytesView bytes, PictureKind kind);
std::optional<Picture> DecodeGif(BytesView bytes);
std::optional<Picture> DecodePcx(BytesView bytes, PictureKind kind);
std::optional<Picture> DecodePng(BytesView bytes);

}  // namespace tsx::picture_detail
