/*
 * Loads a picture from one of several sources and brings it to one form, the bytes of a BMP file
 * in a memory handle, which is then painted or passed to a list. Loading picks the source by which
 * of name and folder are empty, has the host convert other formats, and checks the header against
 * the data before handing the picture out. The painting and list code rely on that check and read
 * the header without testing it again. Ownership travels with the record: a failed load frees what
 * it had allocated, and a successful one leaves the handle to the caller.
 */
#include "dialog_base/archi_image.h"

#include <cstring>

#include "platform/acapi/request_selectors.h"
#include "platform/io/io_file.h"

#include "host_calls/host_calls.h"
#include "host_calls/module_codes.h"

#include "addon/archi_application.h"

namespace Archi_frame {

namespace {

// Shared by the images of the whole program and consulted at each load, so a finder installed
// later also serves images that already exist.
seam<picture_part_finder> the_finder;

constexpr UInt32 format_none = 0;
constexpr UInt32 format_bmp = 1;
constexpr UInt32 format_gif = 2;
constexpr GSErrCode read_failed = -7003;
constexpr GSErrCode no_memory = GSErrCode(0x81060002);
constexpr Int32 library_picture_type = 11;
constexpr std::size_t file_header_size = 14;
constexpr std::size_t info_header_size = 40;

// BMP fields are stored low byte first: 94 becomes 5E 00 00 00. Writing byte by byte also avoids
// unaligned stores, since the fields follow a 14-byte file header.
void write32(UChar* at, UInt32 v) {
    for (int i = 0; i < 4; ++i)
        at[i] = UChar(v >> (8 * i));
}

void write16(UChar* at, UInt16 v) {
    at[0] = UChar(v);
    at[1] = UChar(v >> 8);
}

// Where the pixels of a BMP start, counted from the info header: its size, the colour table and, for
// bit-field pictures, the three masks.
std::size_t pixel_offset(const BITMAPINFOHEADER& header) {
    // A colour count of 0 means the full table for pictures of up to 8 bits: 8 bits give 256
    // entries, so the pixels start at 40 + 4 * 256 = 1064. A 24-bit picture with count 0 has no
    // table and starts at 40.
    std::size_t colours = header.biClrUsed;
    if (colours == 0 && header.biBitCount <= 8) colours = std::size_t(1) << header.biBitCount;
    return header.biSize + 4 * colours + (header.biCompression == 3 ? 12 : 0);
}

// Copied out because the header begins at byte 14, where its 32-bit fields may be misaligned. The
// data must hold at least 54 bytes; sound_bitmap tests that before calling.
BITMAPINFOHEADER header_of(const char* data) {
    BITMAPINFOHEADER header;
    std::memcpy(&header, data + file_header_size, sizeof header);
    return header;
}

// The picture's header, colour table and pixels lie inside its data, and it has a size.
bool sound_bitmap(const Archi_picture& picture) {
    if (picture.data == nullptr || *picture.data == nullptr) return false;
    const auto length = std::size_t(BMGetHandleSize(picture.data));
    const char* data = *picture.data;
    if (length < file_header_size + info_header_size || data[0] != 'B' || data[1] != 'M') return false;
    const BITMAPINFOHEADER header = header_of(data);
    // The length is at least 54 here, so the subtraction can't wrap below zero.
    if (header.biSize < info_header_size || header.biSize > length - file_header_size) return false;
    // The low 16 bits are tested too, because draw works with those: a width of 65536 would count
    // as 0 there.
    if (header.biWidth <= 0 || header.biHeight == 0 || UInt16(header.biWidth) == 0 ||
        UInt16(header.biHeight) == 0)
        return false;
    if (header.biBitCount == 0 || header.biBitCount > 32 || header.biClrUsed > 256) return false;
    const std::size_t pixels = file_header_size + pixel_offset(header);
    if (pixels > length) return false;
    // For these two compression values the row size follows from the header. Rows are padded to 4
    // bytes: 10 pixels of 24 bits are 240 bits, giving (240 + 31) / 32 * 4 = 32 bytes. For other
    // values the size of the pixel data can't be computed this way, so just the start of the
    // pixels is checked.
    if (header.biCompression == 0 || header.biCompression == 3) {
        const std::size_t stride = (std::size_t(header.biWidth) * header.biBitCount + 31) / 32 * 4;
        // A negative height marks a picture stored top row first. It is widened before the sign
        // change, as the lowest 32-bit value has no positive counterpart.
        const std::size_t height =
            header.biHeight < 0 ? std::size_t(-Int64(header.biHeight)) : std::size_t(header.biHeight);
        // Dividing the space left, instead of multiplying height by stride, keeps a huge height
        // from overflowing the test.
        if (stride != 0 && height > (length - pixels) / stride) return false;
    }
    return true;
}

// Deleting the record doesn't free its handle, as Archi_picture has no destructor, so the handle
// goes first.
void release(Archi_picture* picture) {
    if (picture == nullptr) return;
    BMKillHandle(&picture->data);
    delete picture;
}

} // namespace

seam<picture_part_finder>& picture_part_finder_seam() {
    return the_finder;
}

Archi_image::Archi_image(UInt32 number) : kind_(resource_kind), number_(number) {}

Archi_image::Archi_image(std::string name, std::string folder)
    : name_(std::move(name)), folder_(std::move(folder)) {}

Archi_image::Archi_image(UInt8 red, UInt8 green, UInt8 blue, std::string name, std::string folder)
    : name_(std::move(name)), folder_(std::move(folder)), red_(red), green_(green), blue_(blue) {}

UInt32 Archi_image::format_of(const std::string& file_name) {
    // The last extension names the format: "plan.old.bmp" is a BMP.
    const auto dot = file_name.rfind('.');
    if (dot == std::string::npos) return format_none;
    const std::string extension = to_lower(file_name.substr(dot + 1));
    if (extension == "bmp") return 1;
    if (extension == "jpeg" || extension == "jpg") return 4;
    if (extension == "tiff" || extension == "tif") return 3;
    if (extension == "gif") return 2;
    if (extension == "pict") return 5;
    return format_none;
}

// The result starts as a failure, so a file that can't be opened or measured needs no branch of
// its own. After a failed read the handle may already be in the picture; the caller frees it
// through release.
bool Archi_image::read_file(const IO::Location& location, Archi_picture& picture) const {
    GSErrCode result = read_failed;
    IO::File file(location, IO::File::Fail);
    UInt32 length = 0;
    if (file.GetStatus() == NoError &&
        file.Open(IO::File::ReadMode, IO::File::FailOnAccessDenied) == NoError &&
        file.GetDataLength(&length) == NoError) {
        picture.data = BMAllocateHandle(GSSize(length), 2, 0);
        if (picture.data == nullptr) {
            result = no_memory;
        } else {
            // The read writes through the raw pointer, so the handle stays locked for its duration
            // and is unlocked whether or not the read succeeds. A length of 0 counts as read; an
            // empty BMP is then refused by sound_bitmap for being shorter than 54 bytes.
            BMModifyHandleState(picture.data, BM_HANDLE_LOCK, nullptr);
            result = length == 0 ? NoError : file.ReadBin(*picture.data, length);
            BMModifyHandleState(picture.data, BM_HANDLE_UNLOCK, nullptr);
        }
    }
    return result == NoError;
}

// Builds an 8 by 8 picture of 1 bit per pixel. The 94 bytes are 14 + 40 for the headers, 8 for two
// colours and 8 rows of 4 bytes. Cleared memory supplies the header fields not written here, among
// them compression 0 and colour count 0, which pixel_offset reads as two colours.
void Archi_image::make_swatch(Archi_picture& picture) const {
    constexpr std::size_t size = 94;
    constexpr std::size_t pixels_at = file_header_size + info_header_size + 2 * 4;
    picture.data = BMAllocateHandle(GSSize(size), ALLOCATE_CLEAR, 0);
    if (picture.data == nullptr) return;
    auto* b = reinterpret_cast<UChar*>(*picture.data);
    b[0] = 'B';
    b[1] = 'M';
    // A well-formed file, so that anything reading the file header finds the size and the pixels.
    write32(b + 2, UInt32(size));
    write32(b + 10, UInt32(pixels_at));
    write32(b + 14, 40);
    write32(b + 18, 8);
    write32(b + 22, 8);
    write16(b + 26, 1);
    write16(b + 28, 1);
    // Both entries get the same colour, in the order blue, green, red, so the swatch is uniform
    // whatever the pixel bits are.
    for (int entry = 0; entry < 2; ++entry) {
        UChar* colour = b + 54 + 4 * entry;
        colour[0] = blue_;
        colour[1] = green_;
        colour[2] = red_;
        colour[3] = 0;
    }
    std::memset(b + pixels_at, 0xFF, size - pixels_at);
    picture.format = format_bmp;
}

// An empty name means a swatch, a name without folder a library part, and both together a file.
// The branches fill in format and data, and the steps after them are common. The exits that return
// null release the record first.
Archi_picture* Archi_image::load_picture() const {
    auto* picture = new Archi_picture;
    if (name_.empty()) {
        make_swatch(*picture);
    } else if (folder_.empty()) {
        Archi_environment* environment = the_application.environment(0);
        std::unique_ptr<Archi_picture_part> part;
        // A missing environment or finder leaves the part null, so it ends like a name the library
        // doesn't know.
        if (picture_part_finder* finder = the_finder.installed(); environment != nullptr && finder != nullptr)
            part = finder->find(*environment, wide_from_narrow(name_));
        if (part == nullptr) {
            release(picture);
            return nullptr;
        }
        if (part->type_code() == library_picture_type) {
            picture->format = format_of(narrow_from_wide(part->file_name()));
            if (!read_file(part->file_location(), *picture)) {
                release(picture);
                return nullptr;
            }
        } else if (GSHandle section = part->get_section_data(module_code::picture_section, 65535)) {
            // Section data has no file name to tell its format, so it is marked as GIF outright.
            // Without a section the format stays at none and the next check drops the picture.
            picture->data = section;
            picture->format = format_gif;
        }
    } else {
        picture->format = format_of(name_);
        if (!read_file(IO::Location((folder_ + name_).c_str()), *picture)) {
            release(picture);
            return nullptr;
        }
    }
    // Catches an unknown extension, a part without picture section and a swatch whose memory could
    // not be allocated.
    if (picture->format == format_none) {
        release(picture);
        return nullptr;
    }
    if (picture->format != format_bmp) {
        // The host fills a second record, so the source stays intact during the conversion. A
        // refusal frees both handles; success frees the source handle and moves the new one into
        // the record that is returned.
        Archi_picture converted;
        converted.format = format_bmp;
        if (host_utility_request(api_utility::convert_picture, picture, &converted, nullptr) != NoError) {
            BMKillHandle(&converted.data);
            release(picture);
            return nullptr;
        }
        BMKillHandle(&picture->data);
        picture->data = converted.data;
        picture->format = format_bmp;
    }
    // A picture whose header does not fit its data, or that has no size, is none.
    if (!sound_bitmap(*picture)) {
        release(picture);
        return nullptr;
    }
    return picture;
}

// The address points into the record allocated by load_picture, so that record has to live as long
// as the address is used.
GSHandle* Archi_image::picture_data() const {
    Archi_picture* picture = load_picture();
    return picture != nullptr ? &picture->data : nullptr;
}

void Archi_image::list_picture(Int16& kind, DGImageValue& value) const {
    if (kind_ == resource_kind) {
        kind = resource_kind;
        value = DGImageValue(number_);
        return;
    }
    // Set before loading, so that a failed load leaves 0 and 0 behind.
    kind = 0;
    value = 0;
    Archi_picture* picture = load_picture();
    if (picture == nullptr) return;
    kind = DG_IMAGE_BITMAP;
    // The value skips the 14-byte file header and is therefore not the start of the handle's
    // block.
    value = reinterpret_cast<DGImageValue>(*picture->data + file_header_size);
    // The list keeps the pixels; the record itself is not needed any more.
    picture->data = nullptr;
    delete picture;
}

void Archi_image::draw(Archi_draw_target& target) const {
    Archi_picture* picture = load_picture();
    if (picture == nullptr) return;
    const char* data = *picture->data;
    const BITMAPINFOHEADER header = header_of(data);
    const char* pixels = data + file_header_size + pixel_offset(header);
    const Int32 w = UInt16(header.biWidth);
    const Int32 h = UInt16(header.biHeight);
    const Int32 W = target.width;
    const Int32 H = target.height;
    // Compares the two aspect ratios by cross-multiplication, which fits 32 bits as 65535 * 32767
    // stays below 2^31. A 100 by 50 picture in an 80 by 80 target has 8000 against 4000, so the
    // full width is kept, the height becomes 40 and the top (80 - 40) / 2 = 20. Adding 0.5 rounds
    // to the nearest pixel.
    if (w * H < h * W) {
        const auto width = Int32(double(w) * H / h + 0.5);
        target.left = Int16((W - width) / 2);
        target.width = Int16(width);
    } else {
        const auto height = Int32(double(h) * W / w + 0.5);
        target.top = Int16((H - height) / 2);
        target.height = Int16(height);
    }
    try {
        StretchDIBits(target.dc, target.left, target.top, target.width, target.height, 0, 0, header.biWidth,
                      header.biHeight, pixels, reinterpret_cast<const BITMAPINFO*>(data + file_header_size),
                      DIB_RGB_COLORS, SRCCOPY);
    } catch (...) {
        // Painting failures leave the item unpainted; nothing to report.
    }
    // Stands after the catch, so the picture is freed even when painting throws.
    release(picture);
}

} // namespace Archi_frame
