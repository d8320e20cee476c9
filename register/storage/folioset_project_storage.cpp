// The register in the project: loaded when a project opens, stored before it is saved, written in the
// older format for the older file type. A load reads into a register of its own and takes it over only
// when both halves were read whole, so damaged data never leave half a register behind.
#include <cstring>
#include <memory>

#include "platform/acapi/records/module_data_block.h"
#include "platform/gsroot/bm_owned.h"

#include "framework/exceptions.h"

#include "addon/archi_application.h"

#include "dialog_base/notify.h"

#include "register/host/register_services.h"
#include "register/records/folioset.h"
#include "register/records/register_texts.h"
#include "register/storage/folioset_store.h"
#include "register/storage/module_data_stream.h"

namespace {

// The file type of the host's older project format.
constexpr Int32 older_file_type = 39;
// The user data of the form object is always of the current format.
constexpr UInt16 form_data_version = UInt16(current_format_version);

std::vector<unsigned char> written_bytes(const module_data_stream& stream) {
    const auto* start = reinterpret_cast<const unsigned char*>(stream.data());
    return std::vector<unsigned char>(start, start + stream.size());
}

bool same_bytes(const module_data_stream& written, const BM::owned_handle& stored) {
    const std::size_t size = std::size_t(written.size());
    return stored && size == std::size_t(stored.size()) &&
           (size == 0 || std::memcmp(written.data(), stored.data(), size) == 0);
}

// A handle holding a copy of the bytes; null for none.
BM::owned_handle handle_of(const std::vector<unsigned char>& bytes) {
    BM::owned_handle handle(BMAllocateHandle(GSSize(bytes.size()), 0, 0));
    if (handle.get() != nullptr && !bytes.empty()) std::memcpy(*handle.get(), bytes.data(), bytes.size());
    return handle;
}

// The form's user data in a handle: the host's own, where it handed them over, else a copy of the bytes.
class form_bytes {
public:
    explicit form_bytes(const form_user_data& form)
        : copy_(form.handle ? BM::owned_handle() : handle_of(form.bytes)),
          handle_(form.handle ? form.handle.get() : copy_.get()) {}
    GSConstHandle get() const { return handle_; }

private:
    BM::owned_handle copy_;
    GSConstHandle handle_;
};

// Everything a version-1 to -3 stream holds but the form view, which it does not.
void read_whole_register(folioset& reg, module_data_stream& stream) {
    reg.store().read_form_data(stream);
    reg.form_view().serialize(stream);
}

// The form object's half as it is written there: outside teamwork the issues are published first.
std::unique_ptr<module_data_stream> form_half(folioset& reg, bool teamwork) {
    if (!teamwork) reg.publish_issues();
    auto stream = std::make_unique<module_data_stream>(module_data_stream::writing, current_format_version);
    reg.store().write_form_data(*stream);
    return stream;
}

void enable_menus(const folioset& reg, bool set_menus, bool initialised) {
    if (set_menus) reg.form_view().enable_menu_items(initialised);
}

void tell_user(const std::string& message) {
    Archi_frame::Archi_notify alert(Archi_frame::Archi_notify::information_kind, the_application.full_name());
    alert.ask(Archi_frame::Archi_notify::information_kind, the_application.full_name(), message, "OK", "",
              "");
}

} // namespace

bool folioset_store::load(std::string& message) {
    module_data_stream stream(module_data_stream::reading, current_format_version);
    if (!stream.read_module_data(message, true)) return false;
    message.clear();
    // Not read whole without a word: the form object is gone, and the stored data are held quietly.
    return load_stream(stream, true, message) || message.empty();
}

bool folioset_store::load_from_module_data_block(const module_data_block& block) {
    module_data_stream stream(module_data_stream::reading, current_format_version);
    // A block of a later format is read as the current one.
    module_data_block current = block;
    if (current.data_version > current_format_version) current.data_version = current_format_version;
    std::string message;
    stream.attach_module_data_block(current, message, true);
    return load_stream(stream, false, message);
}

bool folioset_store::load_stream(module_data_stream& stream, bool set_menus, std::string& message) {
    folioset& reg = *owner_;
    const UInt32 version = stream.version();
    if (version == 0) {
        enable_menus(reg, set_menus, false);
        return true;
    }
    // Damaged data leave an empty register, and the stored bytes held until the register changes.
    auto damaged = [&](Int32 text) {
        reg.clear_lists();
        hold_stored_data();
        enable_menus(reg, set_menus, false);
        message = register_string(text);
        return false;
    };
    if (version < 4) {
        folioset loaded;
        try {
            read_whole_register(loaded, stream);
        } catch (const Archi_frame::Archi_except_badindex&) {
            return damaged(register_text::damaged_data);
        }
        if (stream.failed()) return damaged(register_text::damaged_data);
        if (version < 2) loaded.derive_first_revision_codes();
        loaded.form_view_ = reg.form_view_;
        loaded.sent_ = reg.sent_;
        loaded.store_.keep_loaded_bytes(stream.take_held_bytes());
        reg = std::move(loaded);
        enable_menus(reg, set_menus, false);
        return true;
    }
    // The form view leads the module data: it tells where the other half is.
    transmittal_form_view view = reg.form_view_;
    view.serialize(stream);
    if (stream.failed()) return damaged(register_text::damaged_data);
    reg.form_view_.set_window(view.window_type(), view.window_index(), view.database_id());
    const form_user_data form = folioset::host().read_form_user_data(reg.form_view_);
    switch (form.result) {
    case form_user_data::outcome::no_database:
        // Nothing to read the register from: it stays as it was, and so do the stored halves. A view
        // the project lacks is told: the register would otherwise look empty for no reason.
        message = register_string(register_text::form_view_missing);
        hold_stored_data();
        enable_menus(reg, set_menus, false);
        return false;
    case form_user_data::outcome::no_object:
        hold_stored_data();
        enable_menus(reg, set_menus, false);
        return false;
    case form_user_data::outcome::no_user_data:
        return damaged(register_text::form_unread);
    case form_user_data::outcome::read:
        break;
    }
    // The register reads into itself, as a new one, with what it held set aside and put back unless the
    // reading is whole: the records are made where they stay, and a register emptied on close has
    // nothing to set aside.
    struct set_aside {
        // Everything that may fail is made before the register is moved.
        explicit set_aside(folioset& reg) : reg(reg) {
            folioset fresh;
            previous = std::move(reg);
            reg = std::move(fresh);
        }
        ~set_aside() {
            if (!kept) put_back();
        }
        set_aside(const set_aside&) = delete;
        set_aside& operator=(const set_aside&) = delete;
        void put_back() {
            reg = std::move(previous);
            kept = true;
        }
        folioset& reg;
        folioset previous;
        bool kept = false;
    } aside(reg);
    reg.form_view_ = aside.previous.form_view_;
    const auto put_back_damaged = [&](Int32 text) {
        aside.put_back();
        return damaged(text);
    };
    try {
        const form_bytes bytes(form);
        module_data_stream form_stream(module_data_stream::reading, form_data_version);
        // Read where the host handed them over: the texts are copied out, and the handle lives until the
        // reading is done.
        form_stream.read_in_place(bytes.get(), GS::PlatformSign(form.platform_sign));
        read_form_data(form_stream);
        if (form_stream.failed() || form.version != form_data_version)
            return put_back_damaged(register_text::damaged_data);
        last_form_bytes_ = Int32(BMGetHandleSize(bytes.get()));
        read_module_lists(stream, true);
    } catch (const Archi_frame::Archi_except_badindex&) {
        return put_back_damaged(register_text::damaged_data);
    }
    if (stream.failed()) return put_back_damaged(register_text::damaged_data);
    // The revisions' texts are views of the module data's bytes.
    const GSHandle module_bytes = stream.take_held_bytes();
    last_module_bytes_ = Int32(BMGetHandleSize(module_bytes));
    keep_loaded_bytes(module_bytes);
    folioset::host().synchronise_layout_book(reg);
    reg.sent_ = aside.previous.sent_;
    aside.kept = true;
    enable_menus(reg, set_menus, true);
    return true;
}

bool folioset_store::read_from_form_object() {
    folioset& reg = *owner_;
    // Held data are read whole or not at all, by a load.
    if (holds_stored_data()) return false;
    const form_user_data form = folioset::host().read_form_user_data(reg.form_view_);
    if (form.result != form_user_data::outcome::read || form.version != form_data_version) return false;
    folioset loaded(reg);
    try {
        const form_bytes bytes(form);
        module_data_stream stream(module_data_stream::reading, form_data_version);
        stream.read_in_place(bytes.get(), GS::PlatformSign(form.platform_sign));
        loaded.clear_lists();
        loaded.store_.read_form_data(stream);
        if (stream.failed()) return false;
        // The revisions and links this register holds go back to the issues and layouts read.
        reg.collect_revisions();
        reg.collect_layout_links();
        loaded.stored_revisions_ = reg.stored_revisions_;
        loaded.stored_links_ = reg.stored_links_;
        folioset::host().synchronise_layout_book(loaded);
        loaded.distribute_revisions();
        loaded.distribute_layout_links();
    } catch (const Archi_frame::Archi_except_badindex&) {
        return false;
    }
    loaded.sent_ = reg.sent_;
    reg = std::move(loaded);
    return true;
}

bool folioset_store::write_to_form_object() {
    if (!may_replace_stored_data()) return false;
    const BM::owned_handle bytes(
        form_half(*owner_, folioset::host().is_teamwork_project())->release_handle());
    return bytes && folioset::host().write_form_user_data(owner_->form_view_, bytes.get());
}

bool folioset_store::write_module_data_block(module_data_block& block, UInt32 version) {
    std::memset(&block, 0, sizeof block);
    module_data_stream stream(module_data_stream::writing, version);
    if (version >= 4) {
        if (!owner_->form_view_.is_set()) return false;
        write_module_data(stream);
    } else {
        write_form_data(stream);
        owner_->form_view_.serialize(stream);
    }
    return stream.to_module_data_block(block);
}

std::vector<unsigned char> folioset_store::fingerprint() {
    module_data_stream form(module_data_stream::writing, current_format_version);
    module_data_stream module(module_data_stream::writing, current_format_version);
    write_form_data(form);
    write_module_data(module);
    std::vector<unsigned char> both = written_bytes(form);
    const std::vector<unsigned char> second = written_bytes(module);
    both.insert(both.end(), second.begin(), second.end());
    // Never empty, so that a hold is told from none.
    both.push_back(1);
    return both;
}

bool folioset_store::may_replace_stored_data() {
    if (!holds_stored_data()) return true;
    if (fingerprint() == held_fingerprint_) return false;
    held_fingerprint_.clear();
    tell_user(register_string(register_text::held_data_replaced));
    return true;
}

bool folioset_store::save(std::string& message) {
    before_host_save_.reset();
    return store(message, nullptr, nullptr);
}

// The halves as handed to the host, in the handles the streams wrote them in.
struct folioset_store::stored_halves {
    BM::owned_handle form;
    BM::owned_handle module;
    // Whether the project was a teamwork one: outside teamwork the form's half publishes the issues.
    bool teamwork = false;
};

bool folioset_store::store(std::string& message, const stored_halves* unchanged_from,
                           std::shared_ptr<const stored_halves>* kept) {
    if (!owner_->form_view_.is_set() || !may_replace_stored_data()) return true;
    // Both halves are made before either is stored.
    auto module = std::make_unique<module_data_stream>(module_data_stream::writing, current_format_version);
    write_module_data(*module);
    const bool teamwork = folioset::host().is_teamwork_project();
    std::unique_ptr<module_data_stream> form = form_half(*owner_, teamwork);
    if (unchanged_from != nullptr && same_bytes(*form, unchanged_from->form) &&
        same_bytes(*module, unchanged_from->module)) {
        // The host holds these very bytes already; it still counts the project as changed.
        folioset::host().touch_project();
        return true;
    }
    // The host copies each half from the handle its stream wrote it in.
    BM::owned_handle form_handle(form->release_handle());
    form_user_data before;
    if (!form_handle ||
        !folioset::host().replace_form_user_data(owner_->form_view_, form_handle.get(), before)) {
        message = register_string(register_text::form_write_error);
        return false;
    }
    folioset::host().touch_project();
    BM::owned_handle module_handle;
    if (!module->store_module_data(message, module_handle)) {
        // The form object goes back to what agreed with the module data still stored.
        if (before.result == form_user_data::outcome::read)
            folioset::host().write_form_user_data(owner_->form_view_, form_bytes(before).get());
        return false;
    }
    if (kept != nullptr) {
        auto halves = std::make_shared<stored_halves>();
        halves->form = std::move(form_handle);
        halves->module = std::move(module_handle);
        halves->teamwork = teamwork;
        *kept = std::move(halves);
    }
    return true;
}

bool folioset_store::save_old_format(Int32 file_type, module_data_table* table) {
    if (file_type != older_file_type || table == nullptr) return false;
    module_data_block block;
    if (!write_module_data_block(block, 3)) return false;
    auto [entry, added] = table->blocks.try_emplace(std::string(), block);
    if (!added) {
        BMKillHandle(&entry->second.data_handle);
        entry->second = block;
    }
    return true;
}

void folioset_store::load_and_report() {
    std::string message;
    if (load(message)) return;
    Archi_frame::Archi_notify alert(Archi_frame::Archi_notify::error_kind, the_application.full_name());
    alert.ask(Archi_frame::Archi_notify::error_kind, the_application.full_name(), message, "OK", "", "");
}

void folioset_store::save_and_report(bool after_host_save, bool untouched) {
    std::string message;
    // Only the store right after the host's save may take them, whatever this store does.
    const std::shared_ptr<const stored_halves> before = std::move(before_host_save_);
    before_host_save_.reset();
    if (after_host_save && untouched && before != nullptr &&
        before->teamwork == folioset::host().is_teamwork_project()) {
        // The register wrote the halves the host holds and has not changed since: they would compare equal.
        folioset::host().touch_project();
        return;
    }
    const bool saved =
        after_host_save ? store(message, before.get(), nullptr) : store(message, nullptr, &before_host_save_);
    if (saved) return;
    Archi_frame::Archi_notify alert(Archi_frame::Archi_notify::error_kind, the_application.full_name());
    alert.ask(Archi_frame::Archi_notify::error_kind, the_application.full_name(), message, "OK", "", "");
}

void folioset::derive_first_revision_codes() {
    for (issue_record& issue : issues_)
        issue.upgrade_number_revisions_from();
}

void folioset_store::hold_stored_data() {
    held_fingerprint_ = fingerprint();
}

bool folioset_store::unchanged_since_hold() {
    return holds_stored_data() && !keeping_hold_ && fingerprint() == held_fingerprint_;
}
