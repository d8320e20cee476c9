// Where a register is kept: its two stored halves written and read, the project's data loaded and
// saved, the loaded bytes its revisions' texts are views of, the hold on stored data it could not read
// whole, and what it handed the host at the last save. Each register has one (folioset::store()), which
// works on that register's lists; the register's own storage operations are this one's.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/gsroot/gs_memory.h"
#include "platform/gsroot/gs_types.h"

class folioset;
class module_data_stream;
struct module_data_block;
struct module_data_table;

class folioset_store {
public:
    explicit folioset_store(folioset& owner) : owner_(&owner) {}
    // A copy takes the other's state for its own register: not the loaded bytes, as a copy of a
    // register holds copies of the texts, and a store assigned a copy needs its own bytes no more.
    folioset_store(const folioset_store&) = delete;
    folioset_store& operator=(const folioset_store& other);
    folioset_store& operator=(folioset_store&& other);
    ~folioset_store();

    // --- The two stored halves: the form object's data (base code, issues and layouts without their
    // revisions and links, packages, recipients, name format) and the module data (the form view, then
    // all revisions and the internal layouts' links as flat lists). ---

    // Each half written straight from the register's records into the stream, which writes to a handle
    // sized from the last store when it is new; a flat-list revision is stored with its position among
    // all revisions as its revision index.
    void write_form_data(module_data_stream& stream);
    void write_module_data(module_data_stream& stream);
    // Reads the halves into the register, the form data first; the flat lists are handed out to the
    // issues and layouts as they are read. A list the stream fails in is left as it was, except the flat
    // lists, whose records read before the failure have been handed out. A revision or link naming no
    // issue or layout raises Archi_except_badindex ("add_only_vector<T>::operator[]").
    void read_form_data(module_data_stream& stream);
    void read_module_data(module_data_stream& stream);
    // read_module_data after the form view; with the flag, links stored without any revision are read
    // and dropped, as a load does.
    void read_module_lists(module_data_stream& stream, bool drop_links_without_revisions);
    // Takes over the handle whose bytes a stream read in place with its texts kept, after the reading:
    // the revisions' texts are views of them. Freed with the register, or once the form data of a later
    // load has replaced the issues that hold those revisions.
    void keep_loaded_bytes(GSHandle handle);
    // The loaded bytes of another store join these: its register's texts moved here may be views of them.
    void share_loaded_bytes(const folioset_store& other);
    // The loaded bytes are those of the other store, whose register's lists replaced this one's.
    void take_loaded_bytes(folioset_store&& other);

    // --- Storage in the project (folioset's load and save operations, which say what each does). ---

    bool load(std::string& message);
    bool load_from_module_data_block(const module_data_block& block);
    bool read_from_form_object();
    bool write_to_form_object();
    bool write_module_data_block(module_data_block& block, UInt32 version);
    // The merge's own (folioset_merge.cpp). A load from a block read where it lies, its texts views of
    // it: the block must stay as it is while this register lives, which keeps nothing of it. And the
    // module data of the current format written into the handle `block` is then given, not copied.
    bool load_in_place_from_module_data_block(const module_data_block& block);
    bool hand_over_module_data_block(module_data_block& block);
    bool save(std::string& message);
    bool save_old_format(Int32 file_type, module_data_table* table);
    void load_and_report();
    void save_and_report(bool after_host_save, bool untouched);

    // --- The hold on stored data: not stored over until the user changes the register. ---

    // Whether the stored data are held.
    bool holds_stored_data() const { return !held_fingerprint_.empty(); }
    // Holds the stored data, against the register as it is now.
    void hold_stored_data();
    // The stored data are the register's own again (a merge wrote what the host keeps).
    void end_hold() { held_fingerprint_.clear(); }
    // Whether the stored data are held and the register is unchanged since, outside a change that
    // keep_hold_through compares once for all.
    bool unchanged_since_hold();
    // Whether the register may be written over the stored data: always while none are held. While they
    // are held, false as long as the register is unchanged since (the layouts a synchronisation adds
    // for the layout book change nothing of the user's); once the user has changed it, they are told
    // that the stored data will be replaced, the hold ends and the answer is true.
    bool may_replace_stored_data();
    // Runs `work`, which is no change of the user's: a held register unchanged until now stays held,
    // compared once for the whole work rather than once for each step of it.
    template <typename Work> void keep_hold_through(Work&& work);

private:
    // Loads from an attached stream of the module data; false when the register was not read whole
    // (the stored data then held), with the message telling why unless the user need not be told.
    bool load_stream(module_data_stream& stream, bool set_menus, std::string& message);
    // Both halves as written now, for telling whether the register changed.
    std::vector<unsigned char> fingerprint();
    // The save; with `unchanged_from`, halves equal to those are not stored again, and with `kept` the
    // halves stored are kept there.
    struct stored_halves;
    bool store(std::string& message, const stored_halves* unchanged_from,
               std::shared_ptr<const stored_halves>* kept);

    folioset* owner_;
    // The loaded bytes the revisions' texts are views of.
    std::vector<std::shared_ptr<const void>> loaded_bytes_;
    // While the stored data are held: what the register wrote when they were held.
    std::vector<unsigned char> held_fingerprint_;
    // While keep_hold_through runs, which compares the register once for all.
    bool keeping_hold_ = false;
    // The halves the store before the host's save handed over, until the store after it.
    std::shared_ptr<const stored_halves> before_host_save_;
    // The sizes of the last store or load, for the next store's buffers.
    Int32 last_form_bytes_ = 0;
    Int32 last_module_bytes_ = 0;
};

template <typename Work> void folioset_store::keep_hold_through(Work&& work) {
    if (!holds_stored_data() || keeping_hold_) {
        work();
        return;
    }
    const bool unchanged = fingerprint() == held_fingerprint_;
    keeping_hold_ = true;
    try {
        work();
    } catch (...) {
        keeping_hold_ = false;
        if (unchanged) hold_stored_data();
        throw;
    }
    keeping_hold_ = false;
    if (unchanged) hold_stored_data();
}
