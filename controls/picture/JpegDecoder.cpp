// JPEG through libjpeg, from memory: 24-bit BGR rows, bottom-up, padded to 4.
// libjpeg reports errors by calling error_exit, which must not return: ours
// jumps back to the decoder, which frees everything and gives no picture.

#include <csetjmp>
#include <cstdio>

#include <jerror.h>
#include <jpeglib.h>

#include "controls/picture/ByteCursor.h"
#include "controls/picture/PictureDecoders.h"

namespace tsx::picture_detail {

namespace {

// A crafted progressive file can hold thousands of tiny scans; real ones have
// a dozen at most.
constexpr int kMaxJpegScans = 1000;
// Working memory libjpeg may take (progressive files keep all coefficients).
constexpr long kMaxJpegWorkingMemory = 768L << 20;

struct JpegErrorManager {
  jpeg_error_mgr base;
  std::jmp_buf jump;
};

[[noreturn]] void JumpOnError(j_common_ptr info) {
  std::longjmp(reinterpret_cast<JpegErrorManager*>(info->err)->jump, 1);
}

// Warnings stay quiet, except that data ending early is a truncated file,
// which libjpeg would otherwise fill with grey and call a success: the file
// itself ends (JWRN_JPEG_EOF), or a marker such as the end marker comes while
// a scan still needs data (JWRN_HIT_MARKER).
void FailOnTruncation(j_common_ptr info, int level) {
  const int code = info->err->msg_code;
  if (level < 0 && (code == JWRN_JPEG_EOF || code == JWRN_HIT_MARKER)) JumpOnError(info);
}

void StopOnTooManyScans(j_common_ptr info) {
  if (info->is_decompressor &&
      reinterpret_cast<j_decompress_ptr>(info)->input_scan_number > kMaxJpegScans) {
    JumpOnError(info);
  }
}

// Everything the jump may skip over lives here, outside the setjmp frame.
struct JpegDecoding {
  jpeg_decompress_struct info;
  JpegErrorManager error;
  jpeg_progress_mgr progress;
  Picture picture;
  bool created = false;
  ~JpegDecoding() {
    if (created) jpeg_destroy_decompress(&info);
  }
};

// Returns false when libjpeg reported an error. Kept apart from any object
// with a destructor, as longjmp demands.
bool Decompress(JpegDecoding& d, BytesView bytes) {
  if (setjmp(d.error.jump)) return false;
  jpeg_create_decompress(&d.info);
  d.created = true;
  d.info.mem->max_memory_to_use = kMaxJpegWorkingMemory;
  d.progress.progress_monitor = StopOnTooManyScans;
  d.info.progress = &d.progress;
  jpeg_mem_src(&d.info, bytes.data(), static_cast<unsigned long>(bytes.size()));
  if (jpeg_read_header(&d.info, TRUE) != JPEG_HEADER_OK) return false;
  const std::optional<ImageSize> size =
      CheckedImageSize(d.info.image_width, d.info.image_height, 24, 4);
  if (!size) return false;
#ifdef JCS_EXTENSIONS
  d.info.out_color_space = JCS_EXT_BGR;
#else
  d.info.out_color_space = JCS_RGB;
#endif
  jpeg_start_decompress(&d.info);
  if (d.info.output_components != 3) return false;
  Picture& picture = d.picture;
  picture.width = static_cast<int>(d.info.output_width);
  picture.height = static_cast<int>(d.info.output_height);
  picture.stride = static_cast<int>(size->stride);
  picture.pixels.assign(size->total, 0);
  while (d.info.output_scanline < d.info.output_height) {
    const std::size_t row = picture.height - 1 - d.info.output_scanline;
    JSAMPROW target = picture.pixels.data() + row * size->stride;
    jpeg_read_scanlines(&d.info, &target, 1);
#ifndef JCS_EXTENSIONS
    for (int x = 0; x < picture.width; ++x) std::swap(target[3 * x], target[3 * x + 2]);
#endif
  }
  jpeg_finish_decompress(&d.info);
  return true;
}

}  // namespace

std::optional<Picture> DecodeJpeg(BytesView bytes) {
  JpegDecoding d;
  d.info.err = jpeg_std_error(&d.error.base);
  d.error.base.error_exit = JumpOnError;
  d.error.base.emit_message = FailOnTruncation;
  d.progress = {};
  if (!Decompress(d, bytes)) return std::nullopt;
  d.picture.kind = PictureKind::kJpeg;
  d.picture.bitsPerPixel = 24;
  d.picture.bottomUp = true;
  return std::move(d.picture);
}

}  // namespace tsx::picture_detail
