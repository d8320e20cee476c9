// Images: formats by extension, picture files and library-part pictures, the colour swatch, checks of
// the picture's header against its data, and fitting a picture into its target.
#include <cstring>
#include <filesystem>
#include <fstream>

#include "platform/dg/dg_painting.h"

#include "addon/archi_application.h"
#include "addon/environment_maker.h"

#include "dialog_base/archi_image.h"

#include "tests/support/bound_host.h"

using namespace Archi_frame;

namespace {

// Stores v with its lowest byte first, the order of BMP fields: 54 becomes 36 00 00 00 in hex. The
// four bytes from at must lie inside b.
void put32(std::string& b, std::size_t at, UInt32 v) {
    for (int i = 0; i < 4; ++i)
        b[at + std::size_t(i)] = char(UChar(v >> (8 * i)));
}

// A 24-bit BMP file of the size; `rows` rows of pixels are written (all of them by default).
std::string bmp(Int32 width, Int32 height, Int32 rows = -1) {
    // Rows are padded to whole 4-byte words: 4 pixels are 96 bits, (96 + 31) / 32 = 3 words, so 12
    // bytes.
    const std::size_t stride = (std::size_t(width) * 24 + 31) / 32 * 4;
    // A negative height counts by its magnitude. Passing rows shortens the data alone, not the
    // header: bmp(4, 300, 2) claims 300 rows but carries 24 bytes of pixels.
    const std::size_t pixel_rows = rows < 0 ? std::size_t(height < 0 ? -height : height) : std::size_t(rows);
    // 54 is the 14-byte file header plus the 40-byte info header; fields not set below stay 0,
    // among them the compression field, which means plain pixels.
    std::string b(54 + stride * pixel_rows, '\0');
    b[0] = 'B';
    b[1] = 'M';
    put32(b, 2, UInt32(b.size()));
    put32(b, 10, 54);
    put32(b, 14, 40);
    put32(b, 18, UInt32(width));
    put32(b, 22, UInt32(height));
    b[26] = 1;
    b[28] = 24;
    return b;
}

class image_test : public bound_host_test {
protected:
    void SetUp() override {
        bound_host_test::SetUp();
        // The test's name in the path keeps tests apart that run at the same time in separate
        // processes.
        folder = std::filesystem::temp_directory_path() /
                 ("velmoran_image_test_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                  "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(folder);
        clear_painting_log();
    }
    void TearDown() override {
        picture_part_finder_seam().uninstall();
        // The environment is dropped while the maker is still installed, because the maker also
        // holds the destroy call that matches make.
        the_application.drop_environment();
        Archi_application::environment_maker_seam().uninstall();
        std::filesystem::remove_all(folder);
        bound_host_test::TearDown();
    }
    // The folder as the module writes it: "\" separated, with a final "\".
    std::string module_folder() const {
        std::string path = folder.string();
        for (char& c : path)
            if (c == '/') c = '\\';
        // The final separator is needed because a file name is appended directly, as
        // library_finder does with logo.bmp.
        return path + "\\";
    }
    void write(const std::string& name, const std::string& bytes) const {
        // Binary mode keeps line-feed bytes from being translated on Windows; the temporary stream
        // closes at the end of the statement, so the file is complete before it is loaded.
        std::ofstream(folder / name, std::ios::binary) << bytes;
    }
    // Loads the picture and gives its bytes; empty for none.
    static std::string loaded(const Archi_image& image) {
        // The caller owns the result: the bytes are copied first, then the data handle is released
        // through the picture that holds it, and the picture itself goes last.
        Archi_picture* picture = image.load_picture();
        if (picture == nullptr) return {};
        std::string bytes(*picture->data, std::size_t(BMGetHandleSize(picture->data)));
        BMKillHandle(&picture->data);
        delete picture;
        return bytes;
    }
    std::filesystem::path folder;
};

TEST_F(image_test, the_format_comes_from_the_last_extension) {
    struct format_case {
        const char* name;
        UInt32 format;
    };
    for (const format_case& c :
         {format_case{"photo.JPG", 4}, format_case{"photo.jpeg", 4}, format_case{"scan.tif", 3},
          format_case{"scan.TIFF", 3}, format_case{"icon.gif", 2}, format_case{"old.pict", 5},
          format_case{"plan.bmp", 1}, format_case{"plan.old.bmp", 1}, format_case{"plan.bmp.old", 0},
          format_case{"plan", 0}, format_case{"plan.png", 0}, format_case{"", 0}}) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Archi_image::format_of(c.name), c.format);
    }
}

TEST_F(image_test, a_picture_file_is_read_whole_and_checked) {
    write("plan.bmp", bmp(4, 3));
    write("plan.old.bmp", bmp(4, 3));
    EXPECT_EQ(loaded(Archi_image("plan.bmp", module_folder())), bmp(4, 3));
    EXPECT_EQ(loaded(Archi_image("plan.old.bmp", module_folder())), bmp(4, 3))
        << "a BMP by its last extension";

    struct bad_case {
        const char* name;
        std::string bytes;
    };
    std::string huge_header = bmp(4, 3);
    // One field is spoiled: the info header's stated size of 100000 reaches far past the 90 bytes
    // of the file.
    put32(huge_header, 14, 100000);
    std::string not_bmp = bmp(4, 3);
    not_bmp[0] = 'X';
    // The file cut at 40 bytes ends inside the 54 bytes of headers; a width of 65536 is one more
    // than 16 bits can hold; 300 rows of 12 bytes would need 3600 where 24 are present.
    const bad_case cases[] = {
        {"short.bmp", bmp(4, 3).substr(0, 40)},
        {"no_width.bmp", bmp(0, 3)},
        {"no_height.bmp", bmp(4, 0)},
        {"width_beyond_16_bits.bmp", bmp(65536, 1)},
        {"missing_rows.bmp", bmp(4, 300, 2)},
        {"huge_header.bmp", huge_header},
        {"not_bmp.bmp", not_bmp},
        {"empty.bmp", ""},
    };
    for (const bad_case& c : cases) {
        SCOPED_TRACE(c.name);
        write(c.name, c.bytes);
        EXPECT_EQ(Archi_image(c.name, module_folder()).load_picture(), nullptr);
    }
    EXPECT_EQ(Archi_image("absent.bmp", module_folder()).load_picture(), nullptr) << "no file";
    // Valid BMP bytes under another extension: the name decides the format, and the content is not
    // tried.
    write("plan.png", bmp(4, 3));
    EXPECT_EQ(Archi_image("plan.png", module_folder()).load_picture(), nullptr) << "an unknown format";
    write("photo.jpg", "not really a jpeg");
    EXPECT_EQ(Archi_image("photo.jpg", module_folder()).load_picture(), nullptr)
        << "the host does not convert it: no picture";
}

TEST_F(image_test, an_image_without_name_is_a_swatch_of_its_colour) {
    const std::string swatch = loaded(Archi_image(10, 20, 30, "", ""));
    // 94 is 54 bytes of headers, 8 of palette and 32 of pixels, that is 8 rows of one byte padded
    // to 4. Asserted first, since substr throws when it starts past the end.
    ASSERT_EQ(swatch.size(), 94u);
    EXPECT_EQ(swatch.substr(0, 2), "BM");
    // Literals with zero bytes need the explicit length, or the string would end at the first
    // zero.
    EXPECT_EQ(swatch.substr(2, 12), std::string("\x5E\0\0\0\0\0\0\0\x3E\0\0\0", 12))
        << "file size 94, reserved words 0, pixels at 62";
    EXPECT_EQ(swatch.substr(14, 16), std::string("\x28\0\0\0\x08\0\0\0\x08\0\0\0\x01\0\x01\0", 16))
        << "info header 40, 8 x 8, one plane, one bit per pixel";
    EXPECT_EQ(swatch.substr(54, 8), std::string("\x1E\x14\x0A\0\x1E\x14\x0A\0", 8)) << "blue, green, red, 0";
    EXPECT_EQ(swatch.substr(62), std::string(32, '\xFF'));
    // Neither the default image nor a resource number brings a file name or a colour, so both load
    // as a black swatch.
    for (const Archi_image& black : {Archi_image(), Archi_image(32413)}) {
        const std::string b = loaded(black);
        ASSERT_EQ(b.size(), 94u);
        EXPECT_EQ(b.substr(54, 8), std::string(8, '\0'));
    }
}

TEST_F(image_test, drawing_keeps_the_pictures_aspect_ratio_in_the_target) {
    write("wide.bmp", bmp(200, 100));
    write("tall.bmp", bmp(100, 200));
    struct fit_case {
        const char* name;
        Int16 left, top, width, height;
    };
    // The 200 x 100 picture is halved to 100 x 50 to fit the 100 x 100 target, and the 50 spare
    // rows are split evenly, giving top 25; the tall one is the same turned on its side.
    for (const fit_case& c : {fit_case{"wide.bmp", 0, 25, 100, 50}, fit_case{"tall.bmp", 25, 0, 50, 100}}) {
        SCOPED_TRACE(c.name);
        clear_painting_log();
        // A fresh target for each picture, because draw writes the fitted rectangle back into it.
        // The device context is a marker value that the logged call is compared with.
        Archi_draw_target target{reinterpret_cast<HDC>(0x10), 0, 100, 100, 0, 0};
        Archi_image(c.name, module_folder()).draw(target);
        EXPECT_EQ((std::vector<Int16>{target.left, target.top, target.width, target.height}),
                  (std::vector<Int16>{c.left, c.top, c.width, c.height}));
        ASSERT_EQ(painting_log().size(), 1u);
        const paint_call& call = painting_log()[0];
        EXPECT_EQ((std::vector<Int32>{call.x, call.y, call.width, call.height}),
                  (std::vector<Int32>{c.left, c.top, c.width, c.height}));
        // Compares aspect ratios in whole percent: 200 * 100 / 100 and 100 * 100 / 50 are both
        // 200.
        EXPECT_EQ(call.source_width * 100 / call.source_height, c.width * 100 / c.height)
            << "the source's own size";
        EXPECT_EQ(call.operation, SRCCOPY);
        EXPECT_EQ(call.dc, reinterpret_cast<HDC>(0x10));
    }
    clear_painting_log();
    Archi_draw_target target{nullptr, 0, 16, 16, 0, 0};
    Archi_image(1, 2, 3, "", "").draw(target);
    ASSERT_EQ(painting_log().size(), 1u);
    EXPECT_EQ(painting_log()[0].source_width, 8) << "the swatch is 8 x 8, stretched";
    Archi_image("absent.bmp", module_folder()).draw(target);
    EXPECT_EQ(painting_log().size(), 1u) << "no picture, nothing drawn";
}

TEST_F(image_test, a_resource_image_is_listed_by_its_number_without_loading) {
    Int16 kind = 0;
    DGImageValue value = 0;
    Archi_image(32413).list_picture(kind, value);
    EXPECT_EQ(kind, 3);
    EXPECT_EQ(value, 32413);
    // kind and value still hold 3 and 32413 here, so the zeros show that the call writes both even
    // without a picture.
    Archi_image("absent.bmp", module_folder()).list_picture(kind, value);
    EXPECT_EQ(kind, 0);
    EXPECT_EQ(value, 0);
}

// A library with one picture part, "Logo": a picture file kept in the library.
struct library_picture : Archi_picture_part {
    explicit library_picture(std::string path, Int32 type) : path(std::move(path)), type(type) {}
    // The type code decides where the picture comes from: with 11 the file at file_location is
    // read, with 6 a picture section is needed, and get_section_data has none to give.
    Int32 type_code() const override { return type; }
    wide_string file_name() const override { return u"logo.bmp"; }
    IO::Location file_location() const override { return IO::Location(path.c_str()); }
    GSHandle get_section_data(UInt32, UInt16) const override { return nullptr; }
    std::string path;
    Int32 type;
};

// Set by the test before a lookup; the finder is a single object without constructor arguments and
// reads this and library_type on each successful find.
std::string library_folder;
Int32 library_type = 11;

struct library_finder final : picture_part_finder {
    std::unique_ptr<Archi_picture_part> find(Archi_environment&, const wide_string& name) override {
        if (name != u"Logo") return nullptr;
        return std::make_unique<library_picture>(library_folder + "logo.bmp", library_type);
    }
} find_in_library;

// An environment that is only ever handed to the picture finder.
struct token_environment_maker final : environment_maker {
    Archi_environment* make(UInt32, UInt64) override {
        // Its address serves as a non-null pointer that nothing here dereferences; being static,
        // it needs no release, which is why destroy is empty.
        static char environment;
        return reinterpret_cast<Archi_environment*>(&environment);
    }
    void destroy(Archi_environment*) override {}
    void clear_selection_cache(Archi_environment&) override {}
    void set_owner_data(Archi_environment&, UInt64) override {}
    Int32 query_value(Archi_environment&, const std::string&, const std::string&, Int32,
                      typed_value_answer&) override {
        return -1;
    }
} token_maker;

TEST_F(image_test, a_name_without_folder_is_a_picture_of_the_library) {
    write("logo.bmp", bmp(8, 8));
    library_folder = module_folder();
    // Has to come before the two installs below: with neither an environment maker nor a finder,
    // the name leads to no picture.
    EXPECT_EQ(Archi_image("Logo", "").load_picture(), nullptr) << "no library to ask";
    Archi_application::environment_maker_seam().install(&token_maker);
    picture_part_finder_seam().install(&find_in_library);
    library_type = 11;
    EXPECT_EQ(loaded(Archi_image("Logo", "")), bmp(8, 8)) << "a picture file kept in the library";
    EXPECT_EQ(Archi_image("Missing", "").load_picture(), nullptr) << "no such part, and no message";
    library_type = 6;
    EXPECT_EQ(Archi_image("Logo", "").load_picture(), nullptr) << "an object without a picture section";
}

} // namespace
