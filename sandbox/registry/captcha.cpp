/*
 * Makes captchas from a seed: one function picks five letters, the other draws given letters from
 * small bitmaps over noise and lines and packs the picture as a JPEG in memory. Both start a
 * generator of their own from the seed, so the same input gives the same letters and the same
 * pixels.
 */
#include "sandbox/registry/registry.h"

#include <array>
#include <csetjmp>
#include <cstdlib>
#include <random>
#include <stdexcept>
#include <string_view>
#include <vector>

#include <jpeglib.h>

namespace emissor::sandbox {
namespace {

// Seven rows of five cells, where "#" is ink. CaptchaPicture indexes all 35 cells without a check,
// so each row needs its five characters.
struct Glyph {
    char letter;
    std::array<std::string_view, 7> rows;
};

// Letters and digits that no reader takes for another.
constexpr Glyph kGlyphs[] = {
    {'A', {".###.", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"}},
    {'C', {".####", "#....", "#....", "#....", "#....", "#....", ".####"}},
    {'D', {"####.", "#...#", "#...#", "#...#", "#...#", "#...#", "####."}},
    {'E', {"#####", "#....", "#....", "####.", "#....", "#....", "#####"}},
    {'F', {"#####", "#....", "#....", "####.", "#....", "#....", "#...."}},
    {'H', {"#...#", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"}},
    {'K', {"#...#", "#..#.", "#.#..", "##...", "#.#..", "#..#.", "#...#"}},
    {'L', {"#....", "#....", "#....", "#....", "#....", "#....", "#####"}},
    {'M', {"#...#", "##.##", "#.#.#", "#.#.#", "#...#", "#...#", "#...#"}},
    {'N', {"#...#", "##..#", "#.#.#", "#..##", "#...#", "#...#", "#...#"}},
    {'P', {"####.", "#...#", "#...#", "####.", "#....", "#....", "#...."}},
    {'R', {"####.", "#...#", "#...#", "####.", "#.#..", "#..#.", "#...#"}},
    {'T', {"#####", "..#..", "..#..", "..#..", "..#..", "..#..", "..#.."}},
    {'U', {"#...#", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."}},
    {'X', {"#...#", "#...#", ".#.#.", "..#..", ".#.#.", "#...#", "#...#"}},
    {'Y', {"#...#", "#...#", ".#.#.", "..#..", "..#..", "..#..", "..#.."}},
    {'3', {"####.", "....#", "....#", ".###.", "....#", "....#", "####."}},
    {'4', {"#...#", "#...#", "#...#", "#####", "....#", "....#", "....#"}},
    {'7', {"#####", "....#", "...#.", "..#..", ".#...", ".#...", ".#..."}},
    {'9', {".###.", "#...#", "#...#", ".####", "....#", "....#", ".###."}},
};

const Glyph& GlyphOf(char letter) {
    for (const Glyph& glyph : kGlyphs)
        if (glyph.letter == letter)
            return glyph;
    throw std::invalid_argument(std::string("A captcha has no letter ") + letter);
}

constexpr int kWidth = 180;
constexpr int kHeight = 60;
constexpr int kScale = 5;

// The manager must stay the first member: libjpeg hands back a pointer to it, and the error
// handler casts that to the whole Failure to reach the jump buffer.
struct Failure {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
};

// libjpeg is C: its errors come back by a long jump, never by an exception through its frames.
bool Compress(jpeg_compress_struct& compressor, Failure& failure, const std::vector<unsigned char>& pixels,
              unsigned char** buffer, unsigned long* size) {
    // The default manager is set first, and its error_exit is then replaced, because the default
    // one ends the program.
    compressor.err = jpeg_std_error(&failure.manager);
    failure.manager.error_exit = [](j_common_ptr common) {
        std::longjmp(reinterpret_cast<Failure*>(common->err)->jump, 1);
    };
    // setjmp gives 0 when it is called and 1 when an error jumps back here. The jump runs no
    // destructors, so no object that needs one may live in this function; the caller owns the
    // buffer and the compressor.
    if (setjmp(failure.jump) != 0)
        return false;
    jpeg_create_compress(&compressor);
    jpeg_mem_dest(&compressor, buffer, size);
    compressor.image_width = kWidth;
    compressor.image_height = kHeight;
    compressor.input_components = 3;
    compressor.in_color_space = JCS_RGB;
    jpeg_set_defaults(&compressor);
    jpeg_set_quality(&compressor, 85, TRUE);
    jpeg_start_compress(&compressor, TRUE);
    while (compressor.next_scanline < compressor.image_height) {
        // The library's row type is not const, though compressing only reads the pixels. A row is
        // 180 * 3 = 540 bytes, so row 2 starts at byte 1080.
        auto* row = const_cast<unsigned char*>(&pixels[compressor.next_scanline * kWidth * 3]);
        jpeg_write_scanlines(&compressor, &row, 1);
    }
    jpeg_finish_compress(&compressor);
    return true;
}

std::string Jpeg(const std::vector<unsigned char>& pixels) {
    jpeg_compress_struct compressor{};
    Failure failure{};
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    const bool written = Compress(compressor, failure, pixels, &buffer, &size);
    // The bytes are copied before the library's buffer, which came from malloc, is freed below.
    std::string bytes = written ? std::string(reinterpret_cast<const char*>(buffer), size) : "";
    jpeg_destroy_compress(&compressor);
    std::free(buffer);
    if (!written)
        throw std::runtime_error("The captcha could not be written as JPEG.");
    return bytes;
}

} // namespace

std::string CaptchaPicture(const std::string& letters, unsigned seed) {
    std::mt19937 random(seed);
    std::vector<unsigned char> pixels(kWidth * kHeight * 3);
    // Gives a light background from 215 to 254, which still fits in a byte.
    for (auto& value : pixels)
        value = static_cast<unsigned char>(215 + random() % 40);
    // Points outside the picture are dropped, so a caller may draw past an edge. Each channel is
    // 20 lighter than the one before: grey 30 becomes 30, 50, 70.
    const auto paint = [&](int x, int y, int grey) {
        if (x < 0 || y < 0 || x >= kWidth || y >= kHeight)
            return;
        for (int channel = 0; channel < 3; ++channel)
            pixels[(y * kWidth + x) * 3 + channel] = static_cast<unsigned char>(grey + channel * 20);
    };
    // Lines across the picture, which a person reads past.
    for (int line = 0; line < 4; ++line) {
        const int from = static_cast<int>(random() % kHeight);
        const int to = static_cast<int>(random() % kHeight);
        // Multiplying before dividing keeps the slope in whole numbers: from 10 to 50, at x = 90,
        // y is 10 + 40 * 90 / 180 = 30.
        for (int x = 0; x < kWidth; ++x)
            paint(x, from + (to - from) * x / kWidth, 140);
    }
    const int advance = 6 * kScale;
    // Each letter takes 25 pixels and a gap of 5. Five letters take 150, so the first starts at
    // 15; six fill the width, and more are cut at both sides.
    int left = (kWidth - static_cast<int>(letters.size()) * advance) / 2;
    for (const char letter : letters) {
        const Glyph& glyph = GlyphOf(letter);
        // The top lies from 8 to 19 and a letter is 35 high, so its last row is at most 53, inside
        // the 60.
        const int top = 8 + static_cast<int>(random() % 12);
        // Each "#" becomes a square of 5 by 5, and the upper three rows move one pixel right. With
        // left 15 and top 8, the cell at row 0, column 1 covers x 21 to 25 and y 8 to 12.
        for (int row = 0; row < 7; ++row)
            for (int column = 0; column < 5; ++column)
                if (glyph.rows[row][column] == '#')
                    for (int dy = 0; dy < kScale; ++dy)
                        for (int dx = 0; dx < kScale; ++dx)
                            paint(left + column * kScale + dx + (row < 3 ? 1 : 0), top + row * kScale + dy, 30);
        left += advance;
    }
    return Jpeg(pixels);
}

// Draws from the glyph table itself, so GlyphOf knows every letter given here.
std::string CaptchaLetters(unsigned seed) {
    std::mt19937 random(seed);
    std::string letters;
    for (int i = 0; i < 5; ++i)
        letters += kGlyphs[random() % std::size(kGlyphs)].letter;
    return letters;
}

} // namespace emissor::sandbox
