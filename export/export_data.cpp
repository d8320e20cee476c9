/*
 * Carries the export from the menu command to the finished file. run_export shows a save dialog
 * whose filter index picks the exporter in make_exporter, and write_export_file then lets that
 * exporter write into a sink supplied by write_whole_file. Captions, file type names and the
 * failure message come from the string list that language_offset selects. An exception raised
 * while the document is built passes through to the caller after the progress window has been
 * closed.
 */
#include "export/export_data.h"

#include <memory>
#include <new>

#include "platform/dg/dg_file_dialog.h"
#include "platform/ftm/ftm.h"
#include "platform/gsroot/gs_exception.h"

#include "host_calls/module_codes.h"

#include "framework/progress_window.h"
#include "framework/resource_strings.h"

#include "addon/archi_application.h"

#include "dialog_base/notify.h"

#include "register/records/preference_data.h"

#include "export/export_file.h"
#include "export/exporter_xml_access.h"
#include "export/exporter_xml_excel.h"
#include "export/xml_lines.h"

namespace {

constexpr UInt16 menu_base_id = 32401;
constexpr Int16 export_item = 13;
constexpr UInt16 texts_base_id = 32420;
constexpr Int32 access_type_text = 53;
constexpr Int32 excel_type_text = 54;
constexpr Int32 general_type_text = 55;
constexpr Int32 caption_text = 56;
constexpr Int32 cannot_create_text = 57;

std::string localised(Int32 index) {
    return load_localised_string(UInt16(texts_base_id + language_offset), index);
}

// The types differ only in their description: extension, creator and type code are the same for
// all three, so the filter index is what tells the exporters apart.
void add_file_type(FTM::FileTypeManager& manager, FTM::GroupID group, Int32 text_index) {
    const std::string description = localised(text_index);
    manager.AddType(FTM::FileType(description.c_str(), "xml", module_code::export_creator,
                                  module_code::export_type, 0, nullptr, nullptr, true),
                    group);
}

std::string path_text(const IO::Location& location) {
    GS::UniString path;
    location.ToPath(&path);
    return path.ToCStr();
}

// The progress window shows the export for as long as it runs, also when building it throws.
class export_progress {
public:
    export_progress(const std::string& caption, const std::string& file) {
        window_ = the_application.progress_window();
        // Without a progress window the pointer stays null, and step and the destructor then do
        // nothing, so the export itself runs the same.
        if (window_ == nullptr) return;
        window_->open(caption, 1);
        // The 2 matches the two step calls in write_export_file: one when the document has been
        // handed to the sink, one when write_whole_file returns.
        window_->set_phase(file, 2);
    }
    ~export_progress() {
        if (window_) window_->close();
    }
    // A copy would close the shared window a second time.
    export_progress(const export_progress&) = delete;
    export_progress& operator=(const export_progress&) = delete;
    void step() {
        if (window_) window_->advance(1);
    }

private:
    Archi_frame::Archi_progress_window* window_ = nullptr;
};

} // namespace

bool export_data::on_menu_command(Archi_frame::menu_event& event) {
    if (event.menu_id() != UInt16(menu_base_id + language_offset) || event.item_index() != export_item)
        return false;
    run_export();
    return true;
}

void export_data::run_export() {
    DG::FileDialog dialog(DG::FileDialog::Save);
    FTM::FileTypeManager manager("3d2824a6-6c2e-41cb-8722-2c58cff73275");
    const std::string caption = localised(caption_text);

    // The filter indexes follow the order the types are added in.
    const FTM::GroupID group = manager.AddGroup("Folioset Export", FTM::RootGroup, nullptr);
    add_file_type(manager, group, general_type_text);
    add_file_type(manager, group, access_type_text);
    add_file_type(manager, group, excel_type_text);
    dialog.AddFilterTypeChildren(group, 0);

    preference_data* preferences = preference_data::instance();
    // A stored index is used only if the dialog has such a filter: with three filters, a stored 3
    // is passed over.
    if (preferences->export_filter < dialog.GetFilterCount()) dialog.SelectFilter(preferences->export_filter);
    dialog.SetTitle(GS::UniString(caption.c_str()));
    if (!dialog.Invoke() || dialog.GetSelectionCount() != 1) return;

    std::unique_ptr<exporter_base> exporter(make_exporter(Int32(dialog.GetSelectedFilter())));
    // Saved before the file is written, so the choice is remembered even when the write fails; an
    // out-of-memory exception from make_exporter leaves it unchanged.
    preferences->export_filter = dialog.GetSelectedFilter();
    preferences->save();
    if (exporter) write_export_file(*exporter, dialog.GetSelectedFile(0));
}

exporter_base* export_data::make_exporter(Int32 index) {
    exporter_base* made = nullptr;
    switch (index) {
    case general_schema:
        made = new (std::nothrow) exporter_xml();
        break;
    case access_tables:
        made = new (std::nothrow) exporter_xml_access();
        break;
    case excel_workbook:
        made = new (std::nothrow) exporter_xml_excel();
        break;
    case csv:
        made = new (std::nothrow) exporter_csv();
        break;
    default:
        return nullptr;
    }
    // Only a failed allocation gets here with null, since an unknown index has already returned;
    // the caller can thus tell the two apart.
    if (made == nullptr) throw GS::OutOfMemoryException();
    return made;
}

bool export_data::write_export_file(exporter_base& exporter, const IO::Location& location) {
    const std::string caption = localised(caption_text);
    const std::string path = path_text(location);
    export_write_result result;
    {
        export_progress progress(caption, path);
        // The document goes into a new file beside the target while it is built, so a failure while
        // building leaves the file as it was.
        result = write_whole_file(location, [&](export_xml::document_sink& sink) {
            exporter.write_document(sink);
            progress.step();
        });
        progress.step();
    }
    if (result == export_write_result::written) return true;
    // Both failure results show the same text for the path. The block above has ended, so the
    // progress window is closed before the message appears.
    const std::string text =
        load_localised_string(UInt16(texts_base_id + language_offset), cannot_create_text, path.c_str());
    Archi_frame::Archi_notify(Archi_frame::Archi_notify::information_kind, caption)
        .ask(Archi_frame::Archi_notify::information_kind, caption, text, "OK", "", "");
    return false;
}
