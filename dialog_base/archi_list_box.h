// The wrapper of a list box: tab fields (columns) laid out over the list's width, rows kept in step
// with the wrapper's row count, cells, selection, row status and user data.
#pragma once

#include <memory>
#include <vector>

#include "platform/dg/dg_types.h"

#include "dialog_base/archi_control.h"

namespace Archi_frame {

class Archi_list_box : public Archi_text_control {
public:
    // Lays out `columns` equal tab fields and brings the list to `rows` rows.
    Archi_list_box(UInt16 dialog_id, UInt16 item_id, UInt16 columns, UInt16 rows);

    // Appends a single-selection list box.
    Int16 create() override;
    bool is_valid_cell(Int16 row, Int16 column) const override;
    // Lays the tab fields out again when columns were added (or when the column count is -1), sends
    // them, and inserts or deletes rows at the end until the list has the row count.
    void set_size(Int16 row_count, Int16 column_count) override;
    void insert_item(Int16 row) override;
    // Row 0 deletes every row, and the row count becomes 0.
    void delete_item(Int16 row) override;
    void set_icon(Int16 icon, Int16 row, Int16 column) override;
    void set_text(std::string text, Int16 row = 1, Int16 column = 1) override;
    Int16 get_icon(Int16& icon, Int16 row, Int16 column) const override;
    // "" for an invalid cell.
    void get_text(std::string& text, Int16 row, Int16 column) const override;
    bool is_selected(Int16 row) const override;
    Int16 first_selected(Int16 from) const override;
    virtual bool set_status(Int16 row, Int16 status);
    virtual Int16 get_status(Int16 row) const;
    virtual Int32 selection_count() const;
    virtual void select(Int16 row);

    // The field at a 0-based index; null for an index without one.
    DGListTabData* tab_field(Int32 index) const;
    // Moves a field's edge within its neighbours and answers the position applied; -1 (nothing done)
    // for an index without a field.
    Int16 set_tab_begin(Int32 index, Int16 position);
    Int16 set_tab_end(Int32 index, Int16 position);
    bool set_tab_icon(Int16 row, Int16 field, Int16 icon);
    // The low 32 bits, as a signed number.
    Int32 item_user_data(Int16 row) const;
    DGUserData item_user_data_wide(Int16 row) const;
    // Sign-extended to the full width.
    bool set_item_user_data(Int16 row, Int32 value);
    bool set_item_user_data_wide(Int16 row, DGUserData value);
    bool set_background(Int16 row, UInt16 red, UInt16 green, UInt16 blue);
    bool set_style(Int16 row, Int16 style);
    // Deletes every row and every tab field but one; the counts stay.
    void clear();

private:
    void send_tab_fields();
    void synchronise_rows();

    std::vector<std::unique_ptr<DGListTabData>> tab_fields;
};

} // namespace Archi_frame
