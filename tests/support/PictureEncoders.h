#pragma once
// PNG and JPEG files made in memory with libpng and libjpeg, for the decoder
// tests, the decoding benchmark and the fuzz seeds.

#include <png.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include <jpeglib.h>  // after <cstdio>, which it needs

namespace tsx::testing {

using EncodedBytes = std::vector<std::uint8_t>;

// A PNG of `pixels` in libpng's simplified `format` (rows without padding);
// `colormap` for the colour-mapped formats. Empty when libpng refuses.
inline EncodedBytes EncodePng(int width, int height, png_uint_32 format, const std::uint8_t* pixels,
                              const void* colormap = nullptr, int colormap_entries = 0) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = width;
  image.height = height;
  image.format = format;
  image.colormap_entries = colormap_entries;
  png_alloc_size_t size = 0;
  if (!png_image_write_to_memory(&image, nullptr, &size, 0, pixels, 0, colormap)) return {};
  EncodedBytes png(size);
  if (!png_image_write_to_memory(&image, png.data(), &size, 0, pixels, 0, colormap)) return {};
  png.resize(size);
  return png;
}

struct JpegOptions {
  int width = 0;
  int height = 0;
  bool gray = false;  // one grey channel instead of RGB
  int quality = 85;
  bool progressive = false;
  bool subsampled = false;  // 4:2:0 instead of 4:4:4
  int restart_rows = 0;
  bool optimize = false;
};

// A JPEG of `pixels`: rows of width × (1 or 3) bytes, top first.
inline EncodedBytes EncodeJpeg(const JpegOptions& o, const std::uint8_t* pixels) {
  jpeg_compress_struct info;
  jpeg_error_mgr error;
  info.err = jpeg_std_error(&error);
  jpeg_create_compress(&info);
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&info, &buffer, &size);
  info.image_width = o.width;
  info.image_height = o.height;
  info.input_components = o.gray ? 1 : 3;
  info.in_color_space = o.gray ? JCS_GRAYSCALE : JCS_RGB;
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, o.quality, TRUE);
  if (!o.gray) {
    const int sampling = o.subsampled ? 2 : 1;
    info.comp_info[0].h_samp_factor = info.comp_info[0].v_samp_factor = sampling;
  }
  if (o.progressive) jpeg_simple_progression(&info);
  info.restart_in_rows = o.restart_rows;
  info.optimize_coding = o.optimize;
  jpeg_start_compress(&info, TRUE);
  const std::size_t row_bytes = static_cast<std::size_t>(o.width) * info.input_components;
  while (info.next_scanline < info.image_height) {
    JSAMPROW row = const_cast<std::uint8_t*>(pixels) + info.next_scanline * row_bytes;
    jpeg_write_scanlines(&info, &row, 1);
  }
  jpeg_finish_compress(&info);
  EncodedBytes jpeg(buffer, buffer + size);
  std::free(buffer);
  jpeg_destroy_compress(&info);
  return jpeg;
}

}  // namespace tsx::testing
