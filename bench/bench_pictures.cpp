// Decoding a full-HD PNG skin and a full-HD JPEG background through
// DecodePicture, beside the same bytes decoded by libpng and libjpeg alone
// (straight into one reused buffer, in the libraries' own row order), which
// is the floor DecodePicture's own layouts can approach.

#include <benchmark/benchmark.h>
#include <png.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include <jpeglib.h>  // after <cstdio>, which it needs

#include "controls/picture/Picture.h"
#include "tests/support/PictureEncoders.h"

namespace {

// Shared by the encoders, the decode check and the byte counts, so every benchmark here handles
// the same 1920 x 1080 picture.
constexpr int kWidth = 1920;
constexpr int kHeight = 1080;

// Smooth gradients with a little texture, like a photograph or a painted
// skin; `alpha` adds a transparent frame and a translucent band.
std::vector<std::uint8_t> Scene(int channels, bool alpha) {
  // Pixels are interleaved, with `channels` bytes each in row order, so the buffer holds width *
  // height * channels bytes.
  std::vector<std::uint8_t> pixels(static_cast<std::size_t>(kWidth) * kHeight * channels);
  std::uint32_t noise = 12345;
  std::uint8_t* p = pixels.data();
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x, p += channels) {
      // A fixed-seed linear congruential step, so every run draws the same grain and encodes the
      // same files. The grain is bits 16 to 18, a value from 0 to 7.
      noise = noise * 1103515245 + 12345;
      const int grain = (noise >> 16) & 7;
      p[0] = static_cast<std::uint8_t>(x * 255 / kWidth + grain);
      p[1] = static_cast<std::uint8_t>(y * 255 / kHeight + grain);
      p[2] = static_cast<std::uint8_t>(((x + y) >> 3) & 0xFF);
      if (alpha) {
        const bool border = x < 40 || y < 40 || x >= kWidth - 40 || y >= kHeight - 40;
        // A 40-pixel frame is fully transparent. Rows 501 to 579 inside it are half transparent at
        // 128, and every other pixel is opaque.
        p[3] = border ? 0 : (y > 500 && y < 580 ? 128 : 255);
      }
    }
  }
  return pixels;
}

const tsx::Bytes& PngFile() {
  // Encoded once, on the first call, and reused by both PNG benchmarks. An empty encoding aborts
  // the run, so no timing is ever taken on missing input.
  static const tsx::Bytes file = [] {
    const std::vector<std::uint8_t> pixels = Scene(4, true);
    tsx::Bytes png = tsx::testing::EncodePng(kWidth, kHeight, PNG_FORMAT_RGBA, pixels.data());
    if (png.empty()) std::abort();
    return png;
  }();
  return file;
}

const tsx::Bytes& JpegFile() {
  static const tsx::Bytes file = [] {
    // Three channels and no alpha, since JPEG carries none.
    const std::vector<std::uint8_t> pixels = Scene(3, false);
    return tsx::testing::EncodeJpeg({.width = kWidth, .height = kHeight}, pixels.data());
  }();
  return file;
}

void DecodeThroughProgram(benchmark::State& state, const tsx::Bytes& file) {
  for (auto _ : state) {
    // Every iteration decodes the file anew. A failed decode or a wrong width aborts the run
    // instead of timing a broken result.
    std::optional<tsx::Picture> picture = tsx::DecodePicture(file);
    if (!picture || picture->width != kWidth) std::abort();
    benchmark::DoNotOptimize(picture->pixels.data());
  }
  // The count is pixels, not file bytes: width * height per iteration. This makes the four
  // benchmarks comparable per pixel whatever the compressed sizes.
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * kWidth * kHeight);
}

void BM_DecodePicture_Png(benchmark::State& state) {
  DecodeThroughProgram(state, PngFile());
}
BENCHMARK(BM_DecodePicture_Png)->Unit(benchmark::kMillisecond);

void BM_LibPng_Bgra(benchmark::State& state) {
  const tsx::Bytes& file = PngFile();
  std::vector<std::uint8_t> pixels(static_cast<std::size_t>(kWidth) * kHeight * 4);
  for (auto _ : state) {
    // The png_image has to be zeroed and given its version before the header is read. The format
    // is set only after that, to ask libpng to convert to BGRA. A row stride of 0 lets libpng
    // derive the stride from the width and format, and the same buffer is filled on every
    // iteration.
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, file.data(), file.size())) std::abort();
    image.format = PNG_FORMAT_BGRA;
    if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) std::abort();
    benchmark::DoNotOptimize(pixels.data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * kWidth * kHeight);
}
BENCHMARK(BM_LibPng_Bgra)->Unit(benchmark::kMillisecond);

void BM_DecodePicture_Jpeg(benchmark::State& state) {
  DecodeThroughProgram(state, JpegFile());
}
BENCHMARK(BM_DecodePicture_Jpeg)->Unit(benchmark::kMillisecond);

void BM_LibJpeg_Rgb(benchmark::State& state) {
  const tsx::Bytes& file = JpegFile();
  std::vector<std::uint8_t> pixels(static_cast<std::size_t>(kWidth) * kHeight * 3);
  for (auto _ : state) {
    jpeg_decompress_struct info;
    jpeg_error_mgr error;
    info.err = jpeg_std_error(&error);
    // The decompressor is created, fed from memory and destroyed inside each iteration, so setup
    // and teardown are timed too, as they are for DecodePicture.
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, file.data(), static_cast<unsigned long>(file.size()));
    jpeg_read_header(&info, TRUE);
    info.out_color_space = JCS_RGB;
    jpeg_start_decompress(&info);
    while (info.output_scanline < info.output_height) {
      // Each scanline goes straight to its own row offset, width * 3 bytes apart, in the
      // top-to-bottom order libjpeg gives.
      JSAMPROW row = pixels.data() + std::size_t{info.output_scanline} * kWidth * 3;
      jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    benchmark::DoNotOptimize(pixels.data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * kWidth * kHeight);
}
BENCHMARK(BM_LibJpeg_Rgb)->Unit(benchmark::kMillisecond);

}  // namespace
