// Back references: for one view (the view a section, elevation or detail marker opens), the drawings
// placed on layouts that show a marker opening it. The view is a referenced item; the drawings are
// drawing items with their markers. The reference manager keeps both kinds, for this project
// (internal) and for items that came from another project (external), and answers the 'BAKR' add-on
// command: another project sends one referenced item with the drawing items whose source views lie
// here, and gets them back with this project's view database and markers in the same handle.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "platform/acapi/records/project_info.h"
#include "platform/gsroot/gs_memory.h"
#include "platform/gsroot/gs_types.h"

#include "host_calls/module_codes.h"

#include "register/drawing/drawing_item.h"

class module_data_stream;
namespace Archi_frame {
struct addon_command_event;
}

constexpr UInt32 back_reference_command = module_code::back_reference_command;
constexpr UInt32 back_reference_version = 1;

// One row of the back-reference list: texts 1, 3, 2, 4, 6 and 5 of a drawing item, then its source view.
struct back_reference_row {
    explicit back_reference_row(const drawing_item& item);
    std::array<std::string, 7> texts;
};

class referenced_item {
public:
    // The stored form's smallest size: the ids and four empty texts.
    static constexpr Int32 min_stored_bytes = 8 + 4 + 8;

    // Four empty texts, both ids 0.
    referenced_item() = default;
    referenced_item(const referenced_item& other) = default;
    referenced_item& operator=(const referenced_item& other) = default;
    // The defaults, then read from `stream` when it reads.
    explicit referenced_item(module_data_stream& stream);

    // The drawings of the manager's store of this kind that show a marker opening the view, in store
    // order.
    virtual std::vector<back_reference_row> back_references() const = 0;

    // The view database becomes the database of the view's navigator item here; 0 when there is none.
    void resolve_view();
    static void add_row(const drawing_item& item, std::vector<back_reference_row>& rows);

    // Writes, or reads when the stream reads and its version is 1 or more. A read cut short leaves the
    // item as it was and the stream failed.
    void serialize(module_data_stream& stream);
    // The writing half of serialize.
    void write(module_data_stream& stream) const;

    API_DatabaseUnId database_id{};
    std::string text_1;
    std::string text_2;
    // GUID text of the navigator item of the view.
    std::string view;
    // The project file that holds the view; compared with drawing items' source files.
    std::string project_file;
    API_DatabaseUnId view_database{};

protected:
    // Items are held and destroyed as their own kind.
    ~referenced_item() = default;
};

class referenced_item_internal final : public referenced_item {
public:
    referenced_item_internal() = default;
    explicit referenced_item_internal(module_data_stream& stream) : referenced_item(stream) {}
    std::vector<back_reference_row> back_references() const override;
};

class referenced_item_external final : public referenced_item {
public:
    referenced_item_external() = default;
    explicit referenced_item_external(module_data_stream& stream) : referenced_item(stream) {}
    // Only the drawings whose source file is this item's project file, letter case aside.
    std::vector<back_reference_row> back_references() const override;
};

class reference_manager {
public:
    // Made on first use and kept until the module unloads.
    static reference_manager& instance();

    // Answers a 'BAKR' request in the event's parameter handle. A request without drawing items, or a
    // damaged one, is not answered: the handle keeps its bytes (a damaged one also gives a report line).
    // The current database is the one before afterwards. The stores are left untouched.
    void on_back_reference_command(Archi_frame::addon_command_event& event);

    // False, with `item` null and `items` as they were, when the request is cut short or its counts
    // promise more than the handle holds.
    static bool read_back_reference_request(GSConstHandle handle,
                                            std::unique_ptr<referenced_item_external>& item,
                                            std::vector<drawing_item_external>& items);
    // The referenced item, the count and the drawing items replace the handle's bytes; false when no
    // memory can be had (the handle is then as it was).
    static bool write_back_reference_answer(const referenced_item& item,
                                            const std::vector<drawing_item_external>& items,
                                            GSHandle& handle);

    // Asks the project file of `item` for its view database and the markers of `items`. On an answer
    // that reads whole and carries the same items, the view database and each item's markers are the
    // answer's; otherwise nothing changes and a report line says why. The request's handle is freed
    // either way.
    static bool ask_back_references(referenced_item& item, std::vector<drawing_item_external>& items);

    std::vector<drawing_item_internal> internal_drawing_items;
    std::vector<referenced_item_internal> internal_referenced_items;
    std::vector<drawing_item_external> external_drawing_items;
    std::vector<referenced_item_external> external_referenced_items;

private:
    reference_manager() = default;
};
