// Library-part pictures drawn by the image wrapper through the database model's finder: a part's GIF
// preview section, converted by the host, and a picture part's file.
#include "database/library/library_pictures.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>
#include <unistd.h>

#include "platform/gsroot/bm_owned.h"

#include "dialog_base/archi_image.h"

#include "host/operations/pictures.h"

#include "tests/database/library_fixture.h"

using namespace Archi_frame;
using namespace library_fixture;

namespace {

// 4 x 3 pixels in red, green, blue and white.
const std::vector<UInt8> preview_gif = {
    0x47, 0x49, 0x46, 0x38, 0x39, 0x61, 0x04, 0x00, 0x03, 0x00, 0x81, 0x00, 0x00, 0xFF, 0x00,
    0x00, 0x00, 0xFF, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0x2C, 0x00, 0x00, 0x00, 0x00,
    0x04, 0x00, 0x03, 0x00, 0x00, 0x02, 0x06, 0x44, 0x34, 0x99, 0x12, 0x00, 0x05, 0x00, 0x3B};

class library_pictures_test : public library_test {
protected:
    void SetUp() override {
        library_test::SetUp();
        // The base must have run by now: it makes the wiring and rebuilds the parts, which would
        // throw away a section changed earlier. The chair's three letters then give way to a real
        // image that can be converted.
        test_support::module_wiring::swap(picture_part_finder_seam(), &library_picture_finder());
        library_part(chair_part).sections[0].data = preview_gif;
    }
    void TearDown() override {
        // The name is empty unless a test wrote a file. Removing one that has already gone does no
        // harm, so this also covers a test that stopped early.
        if (!file.empty()) std::filesystem::remove(file);
        library_test::TearDown();
    }
    static std::vector<UInt8> bytes_of(const Archi_picture& picture) {
        return std::vector<UInt8>(*picture.data, *picture.data + BMGetHandleSize(picture.data));
    }
    // The picture and its data handle are separate allocations, and the handle has to go first
    // because the picture holds the one pointer to it.
    static void release(Archi_picture* picture) {
        if (picture == nullptr) return;
        BMKillHandle(&picture->data);
        delete picture;
    }
    std::string file;
};

TEST_F(library_pictures_test, a_parts_preview_section_is_converted_into_a_bitmap) {
    std::vector<UInt8> expected;
    // The expected bytes come from the host's own converter, so the test checks the way from
    // section to picture and not the conversion itself.
    ASSERT_TRUE(host::gif_to_bmp(preview_gif.data(), preview_gif.size(), expected));
    clear_calls();
    Archi_picture* picture = Archi_image("Chair", "").load_picture();
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->format, api_picture_bmp);
    EXPECT_EQ(bytes_of(*picture), expected);
    EXPECT_EQ(calls_of("library_part_get_section"), 1u);
    release(picture);

    EXPECT_EQ(Archi_image("Armchair", "").load_picture(), nullptr) << "no such part";
    EXPECT_EQ(Archi_image("Door", "").load_picture(), nullptr) << "a part without a preview";
    // Three letters are too short for an image. The section is found, but its conversion fails and
    // the answer is null.
    library_part(chair_part).sections[0].data = {'G', 'I', 'F'};
    EXPECT_EQ(Archi_image("Chair", "").load_picture(), nullptr) << "a preview the host cannot read";
}

TEST_F(library_pictures_test, a_picture_part_is_read_from_its_file) {
    std::vector<UInt8> bmp;
    ASSERT_TRUE(host::gif_to_bmp(preview_gif.data(), preview_gif.size(), bmp));
    // The process id in the name keeps test runs at the same time from sharing a file.
    file =
        (std::filesystem::temp_directory_path() / ("library_picture_" + std::to_string(::getpid()) + ".bmp"))
            .string();
    // The stream is a temporary that closes at the end of the statement, so the bytes are on disk
    // before the picture is loaded.
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(bmp.data()), std::streamsize(bmp.size()));
    host::library_part_model logo = part(u"Logo", api_picture_part, id_of(50), "");
    logo.file_name = u"logo.bmp";
    logo.file_path = file;
    add(project(), logo);

    Archi_picture* picture = Archi_image("Logo", "").load_picture();
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(bytes_of(*picture), bmp);
    release(picture);
    // The first load succeeded, so a null now shows that the file is read again and no earlier
    // picture is kept.
    std::filesystem::remove(file);
    EXPECT_EQ(Archi_image("Logo", "").load_picture(), nullptr) << "the file has gone";
}

} // namespace
