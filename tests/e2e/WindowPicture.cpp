/*
 * Looks up pixels and writes a picture as a PNG without a compression library. SavePng lays the
 * rows out as raw bytes, wraps them in a zlib stream of stored blocks, and puts that between the
 * header and end chunks. The checksums are computed here as well: CRC-32 for the chunks and
 * Adler-32 for the zlib stream.
 */
#include "tests/e2e/WindowPicture.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <string>

namespace {

// Table-driven CRC-32 with the reflected polynomial, as PNG requires. The table is built once, on
// the first call.
uint32_t Crc32(const std::string& bytes) {
    static const std::array<uint32_t, 256> table = [] {
        std::array<uint32_t, 256> entries{};
        for (uint32_t n = 0; n < 256; ++n) {
            uint32_t c = n;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            entries[n] = c;
        }
        return entries;
    }();
    uint32_t crc = 0xFFFFFFFFu;
    for (unsigned char byte : bytes) crc = table[(crc ^ byte) & 0xFF] ^ (crc >> 8);
    return crc ^ 0xFFFFFFFFu;
}

// Highest byte first: 1920 is 0x780 and becomes 00 00 07 80.
void PutBigEndian(std::string& out, uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<char>(value >> shift));
}

// The length counts the data alone, while the CRC covers the type and the data. An empty chunk
// such as IEND thus has length 0 but still a CRC over its four letters.
void PutChunk(std::string& out, const char* type, const std::string& data) {
    PutBigEndian(out, static_cast<uint32_t>(data.size()));
    const std::string typed = std::string(type, 4) + data;
    out += typed;
    PutBigEndian(out, Crc32(typed));
}

// A zlib stream of stored (uncompressed) blocks: enough for a picture nobody needs small.
std::string StoredZlib(const std::string& raw) {
    std::string out = {0x78, 0x01};
    // A stored block gives its length in 16 bits, so 100000 bytes go out as blocks of 65535 and
    // 34465.
    constexpr size_t kBlock = 65535;
    size_t at = 0;
    // Runs once even for empty input, because the stream needs a final block.
    do {
        const size_t length = std::min(kBlock, raw.size() - at);
        const bool last = at + length >= raw.size();
        out.push_back(last ? 1 : 0);
        // Low byte first, then the same length inverted: 34465 (0x86A1) gives A1 86 5E 79.
        out.push_back(static_cast<char>(length & 0xFF));
        out.push_back(static_cast<char>(length >> 8));
        out.push_back(static_cast<char>(~length & 0xFF));
        out.push_back(static_cast<char>((~length >> 8) & 0xFF));
        out.append(raw, at, length);
        at += length;
    } while (at < raw.size());
    // Adler-32 of the raw bytes, stored big-endian unlike the block lengths.
    uint32_t a = 1;
    uint32_t b = 0;
    for (unsigned char byte : raw) {
        a = (a + byte) % 65521;
        b = (b + a) % 65521;
    }
    PutBigEndian(out, (b << 16) | a);
    return out;
}

}  // namespace

WindowPicture::Rgb WindowPicture::At(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return {};
    return pixels[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)];
}

bool WindowPicture::SavePng(const std::filesystem::path& file) const {
    std::string header;
    PutBigEndian(header, static_cast<uint32_t>(width));
    PutBigEndian(header, static_cast<uint32_t>(height));
    // A braced list keeps the zero bytes, where a string literal would end at the first.
    header += std::string{8, 2, 0, 0, 0};  // 8-bit RGB, no interlace
    std::string raw;
    raw.reserve(static_cast<size_t>(height) * (static_cast<size_t>(width) * 3 + 1));
    for (int y = 0; y < height; ++y) {
        // PNG puts a filter byte before each row; 0 means unfiltered. A row 1920 pixels wide takes
        // 5761 bytes.
        raw.push_back(0);
        for (int x = 0; x < width; ++x) {
            const Rgb p = At(x, y);
            raw += {static_cast<char>(p.r), static_cast<char>(p.g), static_cast<char>(p.b)};
        }
    }
    std::string png = "\x89PNG\r\n\x1a\n";
    PutChunk(png, "IHDR", header);
    PutChunk(png, "IDAT", StoredZlib(raw));
    PutChunk(png, "IEND", "");
    std::ofstream out(file, std::ios::binary);
    out << png;
    return static_cast<bool>(out);
}
