/*
 * Collects the names of library part files of one type from the project's library folders and asks
 * the host for a part by its place in that list. scan gets the folders from the host and gives
 * each to scan_folder, where a recorder appends names to found. The list then serves name and
 * find_part, with indexes from 0, until scan is given another type or set_name_pattern forces a
 * new search.
 */
#include "database/library/library_browser.h"

#include <algorithm>

#include "platform/acapi/records/project_info.h"
#include "platform/acapi/request_selectors.h"
#include "platform/gsroot/gs_memory.h"
#include "platform/io/io_location.h"

#include "host_calls/host_calls.h"

#include "framework/exceptions.h"
#include "framework/file.h"

namespace Archi_frame {
namespace {

struct libpart_file_kind {
    Int32 type_code;
    const char* extension;
    const char* mac_file_type;
};

// Objects (4) and plan signs (8) share their files' kind.
constexpr libpart_file_kind file_kinds[] = {
    {2, "WIN", "WSYM"}, {3, "DOR", "DSYM"}, {4, "GSM", "GSYM"}, {5, "LMP", "LSYM"},  {6, "RSM", "RSYM"},
    {7, "GPS", ".GPS"}, {8, "GSM", "GSYM"}, {9, "LSM", ".LSM"}, {10, "GDL", "TEXT"},
};

const libpart_file_kind* file_kind_of(Int32 type_code) {
    for (const libpart_file_kind& kind : file_kinds)
        if (kind.type_code == type_code) return &kind;
    return nullptr;
}

} // namespace

bool Library::Record_libparts::inspect(const Archi_file& file) {
    wide_string name;
    if (names != nullptr && file.wide_name(name)) names->push_back(name);
    return true;
}

Archi_library_browser::Archi_library_browser() {
    scan(0);
}

const char* Archi_library_browser::extension_of(Int32 type_code) {
    const libpart_file_kind* kind = file_kind_of(type_code);
    return kind != nullptr ? kind->extension : "";
}

const char* Archi_library_browser::mac_file_type_of(Int32 type_code) {
    const libpart_file_kind* kind = file_kind_of(type_code);
    return kind != nullptr ? kind->mac_file_type : "";
}

void Archi_library_browser::scan(Int32 type) {
    // Asking for the same type again does not search the folders anew; that takes a scan(0) in
    // between.
    if (type == type_code) return;
    type_code = type;
    found.clear();
    if (type == 0 || file_kind_of(type) == nullptr) return;

    API_LibraryInfo info{};
    if (host_environment_request(api_environment::library_info, &info, nullptr, nullptr) != NoError) return;
    GSHandle locations = info.locations;
    IO::Location* folders = nullptr;
    Int32 count = 0;
    if (locations != nullptr) {
        // The lock keeps the block in place while folders points into it, through all the folder
        // scans.
        BMModifyHandleState(locations, BM_HANDLE_LOCK, nullptr);
        folders = reinterpret_cast<IO::Location*>(*locations);
        // The block's size limits the host's count: a count of 5 over room for 3 locations becomes
        // 3, and a negative one 0.
        const Int32 held = Int32(BMGetHandleSize(locations) / GSSize(sizeof(IO::Location)));
        count = std::clamp(info.count, 0, held);
    }
    if (info.single_folder == 0) {
        for (Int32 i = 0; i < count; ++i)
            scan_folder(folders[i]);
    } else if (info.folder != nullptr) {
        scan_folder(*info.folder);
    }
    if (locations == nullptr) return;
    BMModifyHandleState(locations, BM_HANDLE_UNLOCK, nullptr);
    // The host made the locations in place; they are the caller's to end.
    for (Int32 i = 0; i < count; ++i)
        folders[i].~Location();
    BMKillHandle(&locations);
}

void Archi_library_browser::scan_folder(const IO::Location& folder) {
    // The kind is not null here, because scan has turned away types without one before calling.
    const libpart_file_kind& kind = *file_kind_of(type_code);
    Library::Record_libparts recorder(&found);
    file_filter filter(narrow_from_wide(pattern), kind.extension, creator, kind.mac_file_type);
    file_scan_state state;
    Archi_file::scan(state, Archi_file(folder), &recorder, &filter);
}

bool Archi_library_browser::set_name_pattern(const wide_string& new_pattern) {
    const Int32 type = type_code;
    // scan(0) empties the list and resets the type; without it the later scan would find its type
    // unchanged and return at once.
    scan(0);
    pattern = new_pattern;
    scan(type);
    return !found.empty();
}

wide_string Archi_library_browser::name(Int32 index) const {
    if (index < 0 || index >= Int32(found.size())) throw Archi_except_badindex("Archi_library_browser");
    return found[std::size_t(index)];
}

bool Archi_library_browser::find_part(Int32 index, API_LibPart& record) const {
    wide_string part_name;
    // name does the range check; its exception becomes a plain false here.
    try {
        part_name = name(index);
    } catch (const Archi_except_badindex&) {
        return false;
    }
    record = API_LibPart{};
    record.type_code = UInt32(type_code);
    // One unit stays free, so the zeroed record ends a longer name with a zero.
    const std::size_t units = std::min<std::size_t>(part_name.size(), api_library_part_name_units - 1);
    std::copy_n(part_name.data(), units, record.name);
    return host_library_part_search(&record, 0) == NoError;
}

} // namespace Archi_frame
