// The memo mixins of element wrappers. A host element's memo carries its variable-length data (library-part
// parameters, gables, ...); each kind of that data lives in a mixin, and all mixins of one wrapper share
// one Archi_memo virtual base, which holds whether the data are loaded and declares the memo operations
// the wrapper implements.
//
// The mixins' own helpers are named after their data (read_gables, write_parameters, ...), never after
// the base's operations: a helper called write_memo would override Archi_memo::write_memo, and two mixins
// with a helper of one name would make that name ambiguous in a wrapper holding both.
#pragma once

#include <array>
#include <vector>

#include "platform/acapi/records/element_records.h"
#include "platform/gsroot/gs_types.h"

namespace Archi_frame {

// Always inherited virtually. The language builds the virtual base in the most-derived class, so that
// class alone decides whether a copy takes over `loaded` or starts unloaded.
class Archi_memo {
public:
    Archi_memo() = default;
    Archi_memo(const Archi_memo&) = default;
    Archi_memo& operator=(const Archi_memo& other) {
        loaded = other.loaded;
        return *this;
    }
    virtual ~Archi_memo() = default;

    // Makes sure the data are there: at once when loaded; otherwise from the host (a stored element) or
    // from defaults (a new one). Answers `loaded`; false leaves it false.
    virtual bool load_memo() = 0;
    // A new element takes its defaults, a stored one reads again. Answers `loaded`.
    virtual bool init_memo() = 0;
    // Reads the data again from the element's memo in the host. Answers `loaded`.
    virtual bool reload_memo() = 0;
    // After load_memo, puts the data into the 344-byte host memo that the caller then hands to the host;
    // false when they could not be loaded or written.
    virtual bool write_memo(API_ElementMemo& memo) = 0;

    bool is_loaded() const { return loaded; }
    void set_loaded(bool value) { loaded = value; }

protected:
    bool loaded = false;
};

// The element's gables, in host order, each an opaque 88-byte host record. The owner calls read_gables and
// write_gables from its memo operations and sets `loaded` itself.
class Archi_gable_memo : public virtual Archi_memo {
public:
    static constexpr std::size_t gable_record_size = 88;
    using gable_record = std::array<UInt8, gable_record_size>;
    static_assert(sizeof(gable_record) == gable_record_size);

    Archi_gable_memo() = default;
    Archi_gable_memo(const Archi_gable_memo& other) = default;
    // Copies the gables, then the loaded flag.
    Archi_gable_memo& operator=(const Archi_gable_memo& other);
    ~Archi_gable_memo() override = default;

    bool is_valid() const { return true; }
    // Replaces the gables with the whole records of the memo's gable handle (a shorter tail is ignored; no
    // handle, no gables). Always true; the handle stays the memo's.
    bool read_gables(const API_ElementMemo& memo);
    // Stores a new handle of the gables in the memo (an empty handle when there are none), replacing the
    // slot without freeing it; the memo then owns the handle. False, and a null slot, when no memory can be
    // had.
    bool write_gables(API_ElementMemo& memo) const;
    void clear_gables() { gables.clear(); }
    const std::vector<gable_record>& gable_records() const { return gables; }

protected:
    std::vector<gable_record> gables;
};

} // namespace Archi_frame
