// 'CPIC', the host's picture conversion: BMP data is copied, GIF data (a library part's preview section)
// is decoded into a 24-bit BMP. The host converts into BMP only; other formats are refused.
#include "host/operations/pictures.h"

#include <array>
#include <cstring>

#include "platform/acapi/host_table.h"
#include "platform/acapi/records/library_records.h"
#include "platform/gsroot/gs_memory.h"

namespace host {
namespace {

// Bytes of a GIF in order, refusing to read past the end.
class gif_bytes {
public:
    // The bytes are borrowed, not copied, so the buffer must outlive the reader. at_ never passes
    // size_, because each method checks before it advances; that is what keeps size_ - at_ from
    // wrapping below zero in skip and copy.
    gif_bytes(const UInt8* data, std::size_t size) : data_(data), size_(size) {}
    bool byte(UInt8& out) {
        if (at_ >= size_) return false;
        out = data_[at_++];
        return true;
    }
    // Low byte first: the bytes 0x40 0x01 give 0x0140, or 320. When only the low byte is left it
    // is consumed before the failure, so a reader that returned false is not to be used again.
    bool word(UInt16& out) {
        UInt8 low = 0, high = 0;
        if (!byte(low) || !byte(high)) return false;
        out = UInt16(low | (high << 8));
        return true;
    }
    bool skip(std::size_t n) {
        // Compares with what is left instead of testing at_ + n against size_, a sum that could
        // overflow for a huge n.
        if (n > size_ - at_) return false;
        at_ += n;
        return true;
    }
    bool copy(UInt8* out, std::size_t n) {
        if (n > size_ - at_) return false;
        std::memcpy(out, data_ + at_, n);
        at_ += n;
        return true;
    }
    // The data sub-blocks up to their zero-length end, joined.
    bool sub_blocks(std::vector<UInt8>* out) {
        // Each block is a length byte and then that many bytes: 2 A B 1 C 0 yields A B C. A null
        // `out` walks over the blocks without keeping them. Data that runs out before the zero
        // length is a failure, even if whole blocks were read.
        for (;;) {
            UInt8 length = 0;
            if (!byte(length)) return false;
            if (length == 0) return true;
            if (out == nullptr) {
                if (!skip(length)) return false;
                continue;
            }
            const std::size_t at = out->size();
            out->resize(at + length);
            // The address is taken after the resize, since growing the vector may move its
            // storage.
            if (!copy(out->data() + at, length)) return false;
        }
    }

private:
    const UInt8* data_;
    std::size_t size_;
    std::size_t at_ = 0;
};

// The colour indexes of `count` pixels from LZW data with the given minimum code size; false for data
// that is no LZW stream. A stream that ends early leaves the remaining pixels 0.
bool decode_lzw(const std::vector<UInt8>& data, int minimum, std::size_t count, std::vector<UInt8>& pixels) {
    // Eight bits is the most a pixel index can have here: suffix and pixels hold single bytes.
    if (minimum < 1 || minimum > 8) return false;
    constexpr int most_codes = 4096;
    // The strings are stored as chains: the string of a code is the string of prefix[code]
    // followed by the one pixel suffix[code]. The length table tells how far back a chain goes, so
    // a string can be written from its end without a temporary buffer.
    std::array<UInt16, most_codes> prefix{};
    std::array<UInt8, most_codes> suffix{};
    std::array<UInt16, most_codes> length{};
    const int clear = 1 << minimum;
    // With a minimum of 2, codes 0 to 3 are single pixels, 4 clears the table, 5 ends the data, 6
    // is the first code to be defined and codes start 3 bits wide.
    const int end = clear + 1;
    for (int code = 0; code < clear; ++code) {
        suffix[std::size_t(code)] = UInt8(code);
        length[std::size_t(code)] = 1;
    }
    int next = clear + 2;
    int size = minimum + 1;
    int previous = -1;
    pixels.assign(count, 0);
    std::size_t out = 0;
    std::size_t bit = 0;
    const std::size_t bits = data.size() * 8;
    // Stops once all pixels are written or fewer bits remain than one code needs, so the bit loop
    // below cannot read past the data.
    while (out < count && bit + std::size_t(size) <= bits) {
        int code = 0;
        // Codes are packed from the lowest bit of each byte upwards and may straddle bytes: a
        // 3-bit code at bit 6 takes the top two bits of one byte and the lowest bit of the next.
        for (int i = 0; i < size; ++i, ++bit)
            code |= ((data[bit / 8] >> (bit % 8)) & 1) << i;
        if (code == clear) {
            // The old entries need no wiping: a code above `next` is refused and one equal to it
            // is built from `previous`, so an entry is read only after it has been defined again.
            next = clear + 2;
            size = minimum + 1;
            previous = -1;
            continue;
        }
        if (code == end) break;
        // The first code after a clear has no predecessor to extend, so it must be a single pixel
        // and it defines no new entry.
        if (previous < 0) {
            if (code >= clear) return false;
            pixels[out++] = UInt8(code);
            previous = code;
            continue;
        }
        int emitted = code;
        if (code > next || (code == next && next >= most_codes)) return false;
        // This code is the very one the current step defines: the previous string plus that
        // string's own first pixel. With a minimum of 2, codes 1 and then 6 give pixel 1 first,
        // then 1 1, and entry 6 becomes 1 1.
        if (code == next) emitted = previous;
        // Write the string of `emitted` backwards from its end.
        const std::size_t string_length = length[std::size_t(emitted)];
        // Clips the string to the pixels still wanted. The walk below still follows the whole
        // chain, because the pixels that fit are at its start and are reached last. At least one
        // always fits, so pixels[out] is valid afterwards.
        const std::size_t room = std::min(string_length, count - out);
        int walk = emitted;
        for (std::size_t i = string_length; i-- > 0;) {
            if (i < room) pixels[out + i] = suffix[std::size_t(walk)];
            walk = prefix[std::size_t(walk)];
        }
        // The string's first character is where the string starts.
        const UInt8 first = pixels[out];
        out += room;
        if (code == next && out < count) pixels[out++] = first;
        // A full table of 4096 entries stays as it is, and codes are read at 12 bits until a clear
        // code arrives.
        if (next < most_codes) {
            prefix[std::size_t(next)] = UInt16(previous);
            suffix[std::size_t(next)] = first;
            length[std::size_t(next)] = UInt16(length[std::size_t(previous)] + 1);
            ++next;
            // With a minimum of 2, defining entry 7 makes `next` 8, which no longer fits in 3
            // bits, so the following code is read with 4.
            if (next == (1 << size) && size < 12) ++size;
        }
        previous = code;
    }
    return true;
}

// Little-endian, as BMP headers are: 54 is stored as 36 00 00 00 in hex. The vector must already
// reach past the four bytes.
void put32(std::vector<UInt8>& out, std::size_t at, UInt32 value) {
    for (int i = 0; i < 4; ++i)
        out[at + std::size_t(i)] = UInt8(value >> (8 * i));
}

void put16(std::vector<UInt8>& out, std::size_t at, UInt16 value) {
    out[at] = UInt8(value);
    out[at + 1] = UInt8(value >> 8);
}

} // namespace

bool gif_to_bmp(const UInt8* data, std::size_t size, std::vector<UInt8>& bmp) {
    gif_bytes in(data, size);
    UInt8 signature[6];
    if (!in.copy(signature, 6) || std::memcmp(signature, "GIF8", 4) != 0 ||
        (signature[4] != '7' && signature[4] != '9') || signature[5] != 'a')
        return false;
    UInt16 width = 0, height = 0;
    UInt8 packed = 0, background = 0, aspect = 0;
    if (!in.word(width) || !in.word(height) || !in.byte(packed) || !in.byte(background) || !in.byte(aspect))
        return false;
    // Larger pictures than a preview ever is are refused rather than allocated.
    constexpr std::size_t most_pixels = std::size_t(1) << 22;
    if (width == 0 || height == 0 || std::size_t(width) * height > most_pixels) return false;
    std::array<UInt8, 768> palette{};
    if (packed & 0x80) {
        // The low three bits hold n for 2 << n colours: 1 means 4 colours in 12 bytes, 7 means 256
        // colours in 768 bytes, exactly the array's size. Entries that no table fills stay black.
        const std::size_t colours = std::size_t(2) << (packed & 7);
        if (!in.copy(palette.data(), colours * 3)) return false;
    }
    // The canvas holds colour indexes, not colours; they are looked up only when the BMP rows are
    // written. Pixels the frame does not cover keep the background index.
    std::vector<UInt8> canvas(std::size_t(width) * height, background);
    for (;;) {
        UInt8 introducer = 0;
        if (!in.byte(introducer)) return false;
        if (introducer == 0x3B) return false; // a trailer before any image
        if (introducer == 0x21) {
            UInt8 label = 0;
            // Extensions are stepped over whatever their label, so nothing in them affects the
            // picture.
            if (!in.byte(label) || !in.sub_blocks(nullptr)) return false;
            continue;
        }
        if (introducer != 0x2C) return false;
        UInt16 left = 0, top = 0, frame_width = 0, frame_height = 0;
        UInt8 frame_packed = 0;
        if (!in.word(left) || !in.word(top) || !in.word(frame_width) || !in.word(frame_height) ||
            !in.byte(frame_packed))
            return false;
        if (frame_packed & 0x80) {
            const std::size_t colours = std::size_t(2) << (frame_packed & 7);
            if (!in.copy(palette.data(), colours * 3)) return false;
        }
        UInt8 minimum = 0;
        std::vector<UInt8> lzw;
        // The blocks are joined before decoding because a code may begin in one block and end in
        // the next.
        if (!in.byte(minimum) || !in.sub_blocks(&lzw)) return false;
        std::vector<UInt8> pixels;
        const std::size_t count = std::size_t(frame_width) * frame_height;
        // The frame has its own size, independent of the picture's, so it is held to the limit
        // separately before its pixels are allocated.
        if (count > most_pixels || !decode_lzw(lzw, minimum, count, pixels)) return false;
        // An interlaced frame holds its rows in four passes.
        std::vector<std::size_t> row_order;
        // For 10 rows the order is 0 8, 4, 2 6, 1 3 5 7 9. Entry i is the picture row, counted
        // from the frame's top, that the i-th decoded row belongs to.
        if (frame_packed & 0x40) {
            for (const auto& [start, step] : {std::pair{0, 8}, {4, 8}, {2, 4}, {1, 2}})
                for (std::size_t r = std::size_t(start); r < frame_height; r += std::size_t(step))
                    row_order.push_back(r);
        } else {
            for (std::size_t r = 0; r < frame_height; ++r)
                row_order.push_back(r);
        }
        for (std::size_t i = 0; i < row_order.size(); ++i) {
            const std::size_t y = std::size_t(top) + row_order[i];
            // A frame may reach beyond the picture; the rows and columns outside are dropped here
            // and in the loop condition below. An interlaced frame needs `continue`, since later
            // entries can be higher rows again.
            if (y >= height) continue;
            for (std::size_t x = 0; x < frame_width && left + x < width; ++x)
                canvas[y * width + left + x] = pixels[i * frame_width + x];
        }
        // One image is enough: later frames and the trailer are not read, so data cut off after
        // the first image still converts.
        break;
    }
    // BMP rows are padded to a multiple of four bytes: 5 pixels take 15 bytes and a stride of 16.
    const std::size_t stride = (std::size_t(width) * 3 + 3) / 4 * 4;
    constexpr std::size_t pixels_at = 14 + 40;
    // The 14-byte file header and 40-byte information header come before the pixels. The zero fill
    // supplies the header fields not set below, among them compression 0 for plain pixels, and the
    // row padding.
    bmp.assign(pixels_at + stride * height, 0);
    bmp[0] = 'B';
    bmp[1] = 'M';
    put32(bmp, 2, UInt32(bmp.size()));
    put32(bmp, 10, UInt32(pixels_at));
    put32(bmp, 14, 40);
    put32(bmp, 18, width);
    // A positive height tells readers that the rows run bottom up, which the row address in the
    // loop below has to match.
    put32(bmp, 22, height);
    put16(bmp, 26, 1);
    put16(bmp, 28, 24);
    put32(bmp, 34, UInt32(stride * height));
    // Rows bottom up, each pixel blue, green, red.
    for (std::size_t y = 0; y < height; ++y) {
        UInt8* row = bmp.data() + pixels_at + (height - 1 - y) * stride;
        for (std::size_t x = 0; x < width; ++x) {
            const UInt8* colour = palette.data() + 3 * std::size_t(canvas[y * width + x]);
            row[3 * x] = colour[2];
            row[3 * x + 1] = colour[1];
            row[3 * x + 2] = colour[0];
        }
    }
    return true;
}

GSErrCode convert_picture(void* source, void* target, void*) {
    if (source == nullptr || target == nullptr) return APIERR_GENERAL;
    const auto& from = *static_cast<const API_PictureRecord*>(source);
    auto& to = *static_cast<API_PictureRecord*>(target);
    // The caller states the wanted format in the target record before the call.
    if (to.format != api_picture_bmp || from.data == nullptr) return APIERR_GENERAL;
    const GSSize size = BMGetHandleSize(from.data);
    std::vector<UInt8> bmp;
    if (from.format == api_picture_bmp) {
        bmp.assign(*from.data, *from.data + size);
    } else if (from.format != api_picture_gif ||
               !gif_to_bmp(reinterpret_cast<const UInt8*>(*from.data), std::size_t(size), bmp)) {
        return APIERR_GENERAL;
    }
    GSHandle handle = BMAllocateHandle(GSSize(bmp.size()), 0, 0);
    if (handle == nullptr) return ErrMemoryFull;
    if (!bmp.empty()) std::memcpy(*handle, bmp.data(), bmp.size());
    // The target is written only here, so a failed conversion leaves it as it was.
    to.data = handle;
    return NoError;
}

} // namespace host
