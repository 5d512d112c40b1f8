/*
 * Decodes a JPEG held in memory into an RGB image, turning libjpeg's fatal errors into one C++
 * exception. DecodeJpeg() owns the reader, the error record and the image, so all three outlive a
 * jump out of Decompress().
 */
#include "desk/ui/jpeg_picture.h"

#include <csetjmp>
#include <cstdio>
#include <stdexcept>

#include <jpeglib.h>

namespace emissor::desk::ui {
namespace {

constexpr JDIMENSION kLargest = 4000;

struct Failure {
    // Must stay the first member: the error callback gets a pointer to it and casts that to the
    // whole Failure.
    jpeg_error_mgr manager;
    std::jmp_buf jump;
};

// libjpeg reports errors by a long jump back here, so nothing between setjmp and the jump may own anything.
bool Decompress(jpeg_decompress_struct& reader, Failure& failure, std::string_view bytes, QImage& image) {
    reader.err = jpeg_std_error(&failure.manager);
    failure.manager.error_exit = [](j_common_ptr common) {
        std::longjmp(reinterpret_cast<Failure*>(common->err)->jump, 1);
    };
    failure.manager.output_message = [](j_common_ptr) {};
    if (setjmp(failure.jump) != 0)
        return false;
    jpeg_create_decompress(&reader);
    jpeg_mem_src(&reader, reinterpret_cast<const unsigned char*>(bytes.data()),
                 static_cast<unsigned long>(bytes.size()));
    if (jpeg_read_header(&reader, TRUE) != JPEG_HEADER_OK)
        return false;
    // Checked before decompression starts, so the image takes at most 4000 x 4000 x 3 = 48,000,000
    // bytes.
    if (reader.image_width == 0 || reader.image_height == 0 || reader.image_width > kLargest ||
        reader.image_height > kLargest)
        return false;
    reader.out_color_space = JCS_RGB;
    jpeg_start_decompress(&reader);
    if (reader.output_components != 3)
        return false;
    image =
        QImage(static_cast<int>(reader.output_width), static_cast<int>(reader.output_height), QImage::Format_RGB888);
    if (image.isNull())
        return false;
    while (reader.output_scanline < reader.output_height) {
        // scanLine() allows for QImage's row padding: 5 points take 15 bytes, but rows lie 16
        // apart.
        JSAMPROW row = image.scanLine(static_cast<int>(reader.output_scanline));
        jpeg_read_scanlines(&reader, &row, 1);
    }
    jpeg_finish_decompress(&reader);
    return true;
}

} // namespace

QImage DecodeJpeg(std::string_view bytes) {
    jpeg_decompress_struct reader{};
    Failure failure{};
    QImage image;
    const bool decoded = !bytes.empty() && Decompress(reader, failure, bytes, image);
    // Runs on success and failure alike; the zeroed reader makes it harmless even when
    // Decompress() was not called.
    jpeg_destroy_decompress(&reader);
    if (!decoded)
        throw std::runtime_error("A imagem do captcha não é um JPEG válido.");
    return image;
}

} // namespace emissor::desk::ui
