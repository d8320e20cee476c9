// The "Export Data..." task: asks the user for a file and one of the XML file types, builds the
// chosen exporter's document in memory and writes it as the file's content. The last chosen type is
// kept in the preference record and offered first the next time.
#pragma once

#include <string>

#include "platform/gsroot/gs_types.h"

#include "addon/archi_task.h"

namespace IO {
class Location;
}

class exporter_base;

class export_data : public Archi_frame::Archi_task {
public:
    // The file types by filter index, as the file dialog offers them.
    static constexpr Int32 general_schema = 0;
    static constexpr Int32 access_tables = 1;
    static constexpr Int32 excel_workbook = 2;
    static constexpr Int32 csv = 3; // not offered

    // True, after the whole export, for item 13 of the add-on's menu; false for every other item.
    bool on_menu_command(Archi_frame::menu_event& event) override;
    std::string name() const override { return "Export Revision Data"; }

    // The dialog, the preference and the file. A cancelled dialog writes nothing and keeps the
    // preference.
    void run_export();
    // A new exporter owned by the caller; null for an index without one (out of memory throws).
    static exporter_base* make_exporter(Int32 index);
    // Builds the document, then writes it whole at the location; when the file cannot be made or
    // written the user is told and an existing file keeps its content. True when it was written.
    bool write_export_file(exporter_base& exporter, const IO::Location& location);
};
