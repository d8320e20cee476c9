/*
 * Answers the image wrapper's request for a picture part by looking the name up in the
 * environment's library and handing the definition back behind the wrapper's own interface. The
 * finder holds nothing between calls, and each result owns its definition, which is released with
 * it. An environment without a library and a name without a definition both give null.
 */
#include "database/library/library_pictures.h"

#include "platform/io/io_location.h"

#include "database/elements/archi_environment.h"
#include "database/library/archi_libpart_definition.h"
#include "database/library/archi_library.h"

namespace Archi_frame {
namespace {

// A definition seen as the image wrapper needs it.
class definition_picture final : public Archi_picture_part {
public:
    explicit definition_picture(std::unique_ptr<Archi_libpart_definition> definition)
        : definition_(std::move(definition)) {}
    Int32 type_code() const override { return Int32(definition_->type_code()); }
    wide_string file_name() const override { return definition_->file_name(); }
    // The result is returned by value, so a definition without a location gives a
    // default-constructed one.
    IO::Location file_location() const override {
        const IO::Location* location = definition_->file_location();
        return location != nullptr ? *location : IO::Location();
    }
    GSHandle get_section_data(UInt32 section_type, UInt16 index) const override {
        return definition_->get_section_data(section_type, index);
    }

private:
    std::unique_ptr<Archi_libpart_definition> definition_;
};

class library_finder final : public picture_part_finder {
public:
    std::unique_ptr<Archi_picture_part> find(Archi_environment& environment,
                                             const wide_string& name) override {
        Archi_library* library = environment.library();
        if (library == nullptr) return nullptr;
        std::unique_ptr<Archi_libpart_definition> definition = library->definition_by_name(name);
        if (definition == nullptr) return nullptr;
        return std::make_unique<definition_picture>(std::move(definition));
    }
};

// constinit makes the compiler refuse run-time initialisation, so the finder is ready before other
// static initialisers run.
constinit library_finder the_finder;

} // namespace

picture_part_finder& library_picture_finder() {
    return the_finder;
}

} // namespace Archi_frame
