// A picture for a dialog item, made into the bytes of a BMP file on demand: a picture file (a name in
// a folder), a picture of a library part of the project's library (a name without folder), a plain
// colour swatch (no name), or an icon resource of the add-on (a number), which dialog items load
// themselves. Pictures in other formats are converted by the host. An image is immutable; every
// picture operation loads the picture anew.
#pragma once

#include <memory>
#include <string>

#include "platform/dg/dg_painting.h"
#include "platform/dg/dg_types.h"
#include "platform/gsroot/gs_memory.h"
#include "platform/io/io_location.h"

#include "framework/seam.h"
#include "framework/text.h"

namespace Archi_frame {

class Archi_environment;

// The host's picture record: a format (0 none, 1 BMP, 2 GIF, 3 TIFF, 4 JPEG, 5 PICT) and its bytes.
struct Archi_picture {
    UInt32 format = 0;
    GSHandle data = nullptr;
};

// Where `draw` paints: a device context, then the target's size and place (changed in place to the
// fitted picture's).
struct Archi_draw_target {
    HDC dc = nullptr;
    Int16 unused = 0;
    Int16 width = 0;
    Int16 height = 0;
    Int16 left = 0;
    Int16 top = 0;
};

// What a picture of a library part needs of the project's library, which the database model supplies
// through the finder below.
class Archi_picture_part {
public:
    virtual ~Archi_picture_part() = default;
    // 11 marks a picture file kept in the library.
    virtual Int32 type_code() const = 0;
    virtual wide_string file_name() const = 0;
    virtual IO::Location file_location() const = 0;
    // A new handle (the caller's) with the section's data; null when the part has no such section.
    virtual GSHandle get_section_data(UInt32 section_type, UInt16 index) const = 0;
};

// How an image finds a library part's picture: the database model implements it, the shell installs it.
class picture_part_finder {
public:
    // The library part of that name in the environment's library; null when there is none.
    virtual std::unique_ptr<Archi_picture_part> find(Archi_environment& environment,
                                                     const wide_string& name) = 0;

protected:
    ~picture_part_finder() = default;
};
// Without a finder installed, library-part images have no picture.
seam<picture_part_finder>& picture_part_finder_seam();

class Archi_image {
public:
    static constexpr Int16 resource_kind = DG_IMAGE_ICON;
    static constexpr Int16 picture_kind = DG_IMAGE_OWNER_DRAWN;

    // A black swatch.
    Archi_image() = default;
    // An icon resource.
    explicit Archi_image(UInt32 number);
    // A picture file (`folder` ends with a path separator), or a library-part picture (no folder).
    Archi_image(std::string name, std::string folder);
    Archi_image(UInt8 red, UInt8 green, UInt8 blue, std::string name, std::string folder);
    Archi_image(const Archi_image&) = default;
    Archi_image& operator=(const Archi_image&) = default;
    virtual ~Archi_image() = default;

    std::string name() const { return name_; }
    Int16 kind() const { return kind_; }
    UInt32 number() const { return number_; }

    // The picture as BMP data, the caller's with its handle; null when there is none (a missing part
    // or file, a failed read, an unknown format, a refused conversion, a malformed or empty picture).
    Archi_picture* load_picture() const;
    // The address of a loaded picture's handle, which is then the holder's; null when there is none.
    GSHandle* picture_data() const;
    // A resource image: kind 3 and its number. Otherwise kind 2 and the address of a loaded
    // picture's bitmap header (the holder keeps the picture), or 0 and 0 when there is none.
    void list_picture(Int16& kind, DGImageValue& value) const;
    // Paints the picture fitted into the target, keeping its aspect ratio; nothing without a picture.
    void draw(Archi_draw_target& target) const;

    // By the file name's last extension, any case; 0 for one outside the known formats or none.
    static UInt32 format_of(const std::string& file_name);

private:
    bool read_file(const IO::Location& location, Archi_picture& picture) const;
    void make_swatch(Archi_picture& picture) const;

    std::string name_;
    std::string folder_;
    UInt8 red_ = 0;
    UInt8 green_ = 0;
    UInt8 blue_ = 0;
    Int16 kind_ = picture_kind;
    UInt32 number_ = 0;
};

} // namespace Archi_frame
