/*
 * Converts an RgbRaster to a Qt image, encodes a Qt image as PNG bytes in memory, and writes those
 * bytes over a file. WritePngFile turns an encoding failure into a message naming the file, and
 * otherwise returns whatever replace_file_whole reports.
 */
#include "analysis/png_file.h"

#include <QBuffer>
#include <QByteArray>

#include "formats/whole_file.h"

namespace lumora {

QImage ToQImage(const RgbRaster& raster) {
  QImage image(raster.width, raster.height, QImage::Format_RGB888);
  // Each row is copied separately because QImage pads scan lines to 4 bytes, so rows are not
  // contiguous; Format_RGB888 keeps the raster's R, G, B byte order.
  for (int y = 0; y < raster.height; ++y)
    std::copy_n(&raster.rgb[3 * static_cast<size_t>(y) * raster.width], 3 * raster.width,
                image.scanLine(y));
  return image;
}

std::string PngBytes(const QImage& image) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  if (image.isNull() || !image.save(&buffer, "PNG")) return {};
  return bytes.toStdString();
}

std::string WritePngFile(const std::filesystem::path& file, const QImage& image) {
  const std::string bytes = PngBytes(image);
  if (bytes.empty()) return "cannot encode the picture for " + file.string() + " as PNG";
  return replace_file_whole(file, bytes);
}

}  // namespace lumora
