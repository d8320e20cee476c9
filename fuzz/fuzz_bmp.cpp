// Arbitrary bytes as a BMP picture file of a dialog item (the first four bytes give the size of the
// target it is drawn into). A picture is refused or loaded with its header, colour table and pixels
// inside its data, and drawing it stays inside the target.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/dg/dg_painting.h"

#include "dialog_base/archi_image.h"

namespace {

using namespace Archi_frame;
namespace fs = std::filesystem;

fs::path folder;

void check(bool condition) {
    if (!condition) std::abort();
}

// The folder as the module writes it: "\" separated, with a final "\".
std::string module_folder() {
    std::string path = folder.string();
    for (char& c : path)
        if (c == '/') c = '\\';
    return path + "\\";
}

UInt32 read32(const char* at) {
    UInt32 v;
    std::memcpy(&v, at, sizeof v);
    return v;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    std::string pattern = (fs::temp_directory_path() / "fuzz_bmp_XXXXXX").string();
    check(::mkdtemp(pattern.data()) != nullptr);
    folder = pattern;
    std::atexit([] {
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 4) return 0;
    const Int16 width = Int16(data[0] | ((data[1] & 0x7F) << 8));
    const Int16 height = Int16(data[2] | ((data[3] & 0x7F) << 8));
    std::ofstream(folder / "picture.bmp", std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data + 4), std::streamsize(size - 4));

    const Archi_image image("picture.bmp", module_folder());
    if (Archi_picture* picture = image.load_picture()) {
        check(picture->format == 1 && picture->data != nullptr);
        const std::size_t length = std::size_t(BMGetHandleSize(picture->data));
        check(length == size - 4);
        const char* bytes = *picture->data;
        check(length >= 54 && bytes[0] == 'B' && bytes[1] == 'M');
        const UInt32 header_size = read32(bytes + 14);
        check(header_size >= 40 && header_size <= length - 14);
        BMKillHandle(&picture->data);
        delete picture;
    }

    clear_painting_log();
    Archi_draw_target target{reinterpret_cast<HDC>(0x10), 0, width, height, 0, 0};
    image.draw(target);
    for (const paint_call& call : painting_log()) {
        check(call.x >= 0 && call.y >= 0 && call.width <= width && call.height <= height);
        check(call.x + call.width <= width + 1 && call.y + call.height <= height + 1);
    }
    return 0;
}
