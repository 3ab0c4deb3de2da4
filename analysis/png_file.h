#pragma once

#include <QImage>
#include <filesystem>
#include <string>

#include "analysis/picture_maps.h"

namespace lumora {

// The raster as a Qt image (RGB, 8 bits per channel).
QImage ToQImage(const RgbRaster& raster);

// The image encoded as PNG; empty when it cannot be encoded.
std::string PngBytes(const QImage& image);

// Encodes the image as PNG and replaces `file` with it whole. Returns an empty
// string on success, otherwise a message naming the file.
std::string WritePngFile(const std::filesystem::path& file, const QImage& image);

}  // namespace lumora
