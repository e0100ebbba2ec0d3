/*
 * Builds a palette PNG byte by byte in a string. PalettePng lays the indices out as rows, Stored
 * wraps them in a zlib stream of uncompressed blocks, and Chunk frames each part with its length
 * and CRC. The chunks go out in the order PNG demands: header, palette, transparency, data, end.
 * Base64 stands apart and turns bytes into text.
 */
#include "archive/PalettePng.h"

#include <algorithm>

namespace tavo {
namespace {

// The CRC-32 that PNG uses, over bytes from the index from to the end. The table is built on the
// first call and kept.
std::uint32_t Crc32(const std::string& bytes, std::size_t from) {
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t n = 0; n < 256; ++n) {
            std::uint32_t c = n;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xedb88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    std::uint32_t c = 0xffffffffu;
    for (std::size_t i = from; i < bytes.size(); ++i)
        c = table[(c ^ static_cast<std::uint8_t>(bytes[i])) & 0xff] ^ (c >> 8);
    return c ^ 0xffffffffu;
}

void Big32(std::string& out, std::uint32_t value) {
    for (const int shift : {24, 16, 8, 0}) out += static_cast<char>((value >> shift) & 0xff);
}

// The length counts data alone but the CRC covers type and data, so from is taken after the length
// is written.
void Chunk(std::string& png, const char* type, const std::string& data) {
    Big32(png, static_cast<std::uint32_t>(data.size()));
    const std::size_t from = png.size();
    png += type;
    png += data;
    Big32(png, Crc32(png, from));
}

// The zlib stream of raw, in stored blocks.
std::string Stored(const std::string& raw) {
    std::string z = "\x78\x01";
    std::uint32_t a = 1;
    std::uint32_t b = 0;
    constexpr std::size_t kRun = 5552;  // the longest run whose sums stay within 32 bits
    for (std::size_t from = 0; from < raw.size(); from += kRun) {
        const std::size_t to = std::min(raw.size(), from + kRun);
        for (std::size_t i = from; i < to; ++i) {
            a += static_cast<std::uint8_t>(raw[i]);
            b += a;
        }
        // The two Adler-32 sums are reduced once a run rather than once a byte, which gives the
        // same result with far fewer divisions.
        a %= 65521;
        b %= 65521;
    }
    std::size_t at = 0;
    // Runs at least once, so empty input still gets the final block that a deflate stream needs.
    // 70000 bytes become blocks of 65535 and 4465; the second starts 01 71 11 8E EE: last flag,
    // length, then its complement, low byte first.
    do {
        const std::size_t length = std::min<std::size_t>(65535, raw.size() - at);
        const bool last = at + length == raw.size();
        z += static_cast<char>(last ? 1 : 0);
        z += static_cast<char>(length & 0xff);
        z += static_cast<char>(length >> 8);
        z += static_cast<char>(~length & 0xff);
        z += static_cast<char>((~length >> 8) & 0xff);
        z.append(raw, at, length);
        at += length;
    } while (at < raw.size());
    Big32(z, (b << 16) | a);
    return z;
}

}  // namespace

std::string PalettePng(int width, int height, const std::vector<std::uint8_t>& indices,
                       const std::vector<std::array<std::uint8_t, 3>>& palette) {
    std::string png = "\x89PNG\r\n\x1a\n";
    std::string header;
    Big32(header, static_cast<std::uint32_t>(width));
    Big32(header, static_cast<std::uint32_t>(height));
    // The explicit length keeps the zero bytes, which would end a plain literal.
    header += std::string("\x08\x03\x00\x00\x00", 5);  // 8 bits, palette, no interlace
    Chunk(png, "IHDR", header);
    std::string colours;
    for (const auto& c : palette)
        colours += std::string{static_cast<char>(c[0]), static_cast<char>(c[1]), static_cast<char>(c[2])};
    Chunk(png, "PLTE", colours);
    Chunk(png, "tRNS", std::string(1, '\0'));  // entry 0 see-through, the others opaque
    std::string raw(static_cast<std::size_t>((width + 1) * height),
                    '\0');  // each row: no filter, then its indices
    // indices must hold width * height entries. With width 3, row 1 starts at byte 4 and its
    // indices at byte 5, after the zero filter byte.
    for (int y = 0; y < height; ++y)
        std::copy_n(indices.begin() + static_cast<long>(y) * width, width,
                    raw.begin() + static_cast<long>(y) * (width + 1) + 1);
    Chunk(png, "IDAT", Stored(raw));
    Chunk(png, "IEND", "");
    return png;
}

// "=" fills up a short last group: the single byte "M" (0x4D) gives digits 19 and 16, so "TQ==".
std::string Base64(const std::string& bytes) {
    static constexpr char kDigits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        std::uint32_t n = static_cast<std::uint8_t>(bytes[i]) << 16;
        if (i + 1 < bytes.size()) n |= static_cast<std::uint8_t>(bytes[i + 1]) << 8;
        if (i + 2 < bytes.size()) n |= static_cast<std::uint8_t>(bytes[i + 2]);
        out += kDigits[(n >> 18) & 63];
        out += kDigits[(n >> 12) & 63];
        out += i + 1 < bytes.size() ? kDigits[(n >> 6) & 63] : '=';
        out += i + 2 < bytes.size() ? kDigits[n & 63] : '=';
    }
    return out;
}

}  // namespace tavo
