// A library-part definition: the add-on's copy of one part of the host's loaded library (not a placed
// element of it). It holds the part's library-part and detail records, its nominal sizes A and B and
// its default parameters, reads its sections, and writes parameters back into the part's parameter
// section. The library picks the class from the part's subtype (Archi_library::definition_creator);
// the classes differ only where noted.
//
// Every constructor leaves the definition unloaded; its first load_memo (run by every parameter getter,
// by size_a, size_b and write_memo) reads the sizes and default parameters from the host. A definition
// without a library index counts as loaded exactly when it holds parameters. Nothing here throws on a
// host refusal: false, 0, null or an unloaded definition.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/acapi/records/element_records.h"
#include "platform/acapi/records/library_records.h"
#include "platform/gsroot/gs_memory.h"

#include "framework/text.h"

#include "database/parameters/archi_parameter_memo.h"

namespace IO {
class Location;
}

namespace Archi_frame {

class Archi_libpart_definition;

// A new definition of the class from the part's records; null when no memory can be had.
using definition_creator = std::unique_ptr<Archi_libpart_definition> (*)(const API_LibPart& record,
                                                                         const API_LibPartDetails& details);

class Archi_libpart_definition : public Archi_parameter_memo {
public:
    // Copies both records; no parameters.
    Archi_libpart_definition(const API_LibPart& record, const API_LibPartDetails& details);
    // Both records zeroed: library index 0.
    Archi_libpart_definition();
    // The part at that library index; the missing flag set when the host cannot deliver it.
    explicit Archi_libpart_definition(Int32 library_index);
    // The part of that name in the application environment's library; zeroed records with the missing
    // flag set when there is none.
    explicit Archi_libpart_definition(const std::string& name);
    // Sizes, records and clones of the parameters; unloaded whatever the other is.
    Archi_libpart_definition(const Archi_libpart_definition& other);
    Archi_libpart_definition& operator=(const Archi_libpart_definition&) = delete;
    ~Archi_libpart_definition() override;

    // --- Virtual operations, in slot order. ---
    // 0: a definition is nobody's element.
    void parameters_changed() override {}
    // 1, 2: the nominal size once loaded; 0.0 when the part's parameters cannot be read.
    virtual double size_a();
    virtual double size_b();
    // 3: false in every class.
    virtual bool matches(const Archi_libpart_definition& other) const;
    // 4: a new object of the same class.
    virtual std::unique_ptr<Archi_libpart_definition> clone() const = 0;

    // The memo operations (see the top of this file).
    bool load_memo() override;
    bool init_memo() override;
    bool reload_memo() override;
    // Zeroes the memo and stores every parameter in a new parameter handle of it; false when the
    // definition cannot be loaded.
    bool write_memo(API_ElementMemo& memo) override;

    // --- Accessors; none loads. ---
    Int32 library_index() const { return record_.index; }
    UInt32 type_code() const { return record_.type_code; }
    wide_string name() const;
    wide_string file_name() const;
    std::string unique_id() const;
    std::string parent_unique_id() const;
    // The host's location of the part's file; null when the host gave none.
    const IO::Location* file_location() const { return record_.location; }
    bool is_missing() const { return record_.missing != 0; }
    const API_LibPart& record() const { return record_; }
    const API_LibPartDetails& details() const { return details_; }

    // --- Sections (by the record's library index). ---
    // A new handle (the caller's) with the section's data; null when the host refuses.
    GSHandle get_section_data(UInt32 section_type, UInt16 sub_index) const;
    // Appends the part's section headers in the host's order and answers their number; 0, the list
    // unchanged, when the host cannot list them.
    Int32 get_section_list(std::vector<API_LibPartSection>& sections) const;
    // Writes back what the section holds (nothing when it cannot be read); true when the host took it.
    bool rewrite_section(UInt32 section_type, UInt16 sub_index) const;

    // --- Parameters back into the part. ---
    // The memo's parameter handle (and the sizes) become the part's parameter section; true only when
    // every host call succeeded. The section the host built is freed on every way out.
    bool write_parameter_section(API_ElementMemo& memo);
    // The object tool's defaults become this part with the memo's values.
    bool set_as_object_default(API_ElementMemo& memo);
    // write_memo into a fresh memo, then write_parameter_section; false when not loaded.
    bool store_parameters();
    // Replaces the parameters from every record of the handle; the loaded flag is the result.
    bool read_parameter_handle(GSHandle handle);

protected:
    // Fills both records from the host for the index (see the constructor from an index).
    void load_by_index(Int32 index);

    double size_a_ = 0.0;
    double size_b_ = 0.0;
    API_LibPart record_{};
    API_LibPartDetails details_{};
};

// Objects and the kinds made like them: they know whether their sizes are their own.
class Archi_object_definition : public Archi_libpart_definition {
public:
    using Archi_libpart_definition::Archi_libpart_definition;
    static std::unique_ptr<Archi_libpart_definition> create(const API_LibPart& record,
                                                            const API_LibPartDetails& details);
    std::unique_ptr<Archi_libpart_definition> clone() const override;
    // 5: the detail record's first byte is set.
    virtual bool detail_flag() const { return details_.fixed_size != 0; }
};

// Doors and windows share this base; it is never made by the library itself.
class Archi_joinery_definition : public Archi_libpart_definition {
public:
    using Archi_libpart_definition::Archi_libpart_definition;
    std::unique_ptr<Archi_libpart_definition> clone() const override;
};

// A macro is only ever called by other parts: it has no sizes and never loads by itself, only through
// an explicit init_memo or reload_memo.
class Archi_macro_definition : public Archi_object_definition {
public:
    using Archi_object_definition::Archi_object_definition;
    static std::unique_ptr<Archi_libpart_definition> create(const API_LibPart& record,
                                                            const API_LibPartDetails& details);
    std::unique_ptr<Archi_libpart_definition> clone() const override;
    double size_a() override { return 0.0; }
    double size_b() override { return 0.0; }
    bool load_memo() override { return false; }
};

// The kinds that differ from their base only in their class.
#define ARCHI_DEFINITION_KIND(Kind, Base)                                                                    \
    class Kind : public Base {                                                                               \
    public:                                                                                                  \
        using Base::Base;                                                                                    \
        static std::unique_ptr<Archi_libpart_definition> create(const API_LibPart& record,                   \
                                                                const API_LibPartDetails& details);          \
        std::unique_ptr<Archi_libpart_definition> clone() const override;                                    \
    }

ARCHI_DEFINITION_KIND(Archi_plan_sign_definition, Archi_object_definition);
ARCHI_DEFINITION_KIND(Archi_property_definition, Archi_object_definition);
ARCHI_DEFINITION_KIND(Archi_light_definition, Archi_object_definition);
ARCHI_DEFINITION_KIND(Archi_label_definition, Archi_object_definition);
ARCHI_DEFINITION_KIND(Archi_room_definition, Archi_object_definition);
ARCHI_DEFINITION_KIND(Archi_door_definition, Archi_joinery_definition);
ARCHI_DEFINITION_KIND(Archi_window_definition, Archi_joinery_definition);

#undef ARCHI_DEFINITION_KIND

} // namespace Archi_frame
