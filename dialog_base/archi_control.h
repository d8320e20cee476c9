// Wrappers of one dialog item each: they know the dialog's id and the item's id, pass both first to
// every dialog manager call, and keep a little bookkeeping of their own (the cell grid of a text item).
// Wrappers do not own their items, and none is copied. The dialog manager's answers are passed back
// where a function returns one; an invalid cell does nothing (or gives the stated empty result).
#pragma once

#include <string>

#include "platform/gsroot/gs_types.h"

#include "geometry/point.h"
#include "geometry/rect.h"

namespace Archi_frame {

class Archi_control {
public:
    Archi_control(UInt16 dialog_id, UInt16 item_id) : dialog_id(dialog_id), item_id(item_id) {}
    virtual ~Archi_control() = default;
    Archi_control(const Archi_control&) = delete;
    Archi_control& operator=(const Archi_control&) = delete;

    virtual UInt16 item() const { return item_id; }
    // Appends the item to the dialog; answers the dialog manager's answer (the new item, 0 for none).
    virtual Int16 create() = 0;
    virtual void show();
    virtual void hide();
    virtual void disable();
    virtual void enable();
    // Moves and resizes the item to the rectangle (corner 1 the top left); no call when nothing changes.
    virtual void set_rect(Archi_rect rect);
    // Corner 1 (left, top), corner 2 (right, bottom); zeros for an item the dialog does not have.
    virtual Archi_rect get_rect() const;
    // By the point's x and y, in one move bracket.
    virtual void move(Archi_point by);
    virtual void grow(Archi_point by);
    virtual bool is_enabled() const;

    UInt16 dialog() const { return dialog_id; }

protected:
    UInt16 dialog_id;
    UInt16 item_id;
};

// A text item seen as a grid of cells (rows and columns from 1), each with a text and an icon.
class Archi_text_control : public Archi_control {
public:
    Archi_text_control(UInt16 dialog_id, UInt16 item_id, UInt16 columns, UInt16 rows)
        : Archi_control(dialog_id, item_id), columns(columns), rows(rows) {}

    // Row and column from 1, within the grid.
    virtual bool is_valid_cell(Int16 row, Int16 column) const;
    // A negative value keeps the count.
    virtual void set_size(Int16 row_count, Int16 column_count);
    virtual void insert_item(Int16 row);
    // Row 0 means every row; here the one cell of a text stays.
    virtual void delete_item(Int16 row);
    virtual void set_icon(Int16 icon, Int16 row, Int16 column);
    virtual void set_text(std::string text, Int16 row = 1, Int16 column = 1);
    // The icon, also put in `icon`; 0 for an invalid cell.
    virtual Int16 get_icon(Int16& icon, Int16 row, Int16 column) const;
    // `text` is left as it was for an invalid cell.
    virtual void get_text(std::string& text, Int16 row, Int16 column) const;
    virtual bool is_selected(Int16 row) const = 0;
    // -1 when no row is selected.
    virtual Int16 first_selected(Int16 from) const = 0;

    UInt16 column_count() const { return columns; }
    UInt16 row_count() const { return rows; }

protected:
    UInt16 columns;
    UInt16 rows;
};

// A one-cell static text.
class Archi_static_text : public Archi_text_control {
public:
    Archi_static_text(UInt16 dialog_id, UInt16 item_id) : Archi_text_control(dialog_id, item_id, 1, 1) {}
    Int16 create() override;
    bool is_selected(Int16) const override { return false; }
    Int16 first_selected(Int16) const override { return -1; }
};

// A pop-up seen as a one-column list whose rows are its entries.
class Archi_popup : public Archi_text_control {
public:
    Archi_popup(UInt16 dialog_id, UInt16 item_id, UInt16 rows)
        : Archi_text_control(dialog_id, item_id, 1, rows) {}
    // Appends an empty pop-up.
    Int16 create() override;
    void set_icon(Int16 icon, Int16 row, Int16 column) override;
    void set_text(std::string text, Int16 row = 1, Int16 column = 1) override;
    Int16 get_icon(Int16& icon, Int16 row, Int16 column) const override;
    // "" for an invalid cell.
    void get_text(std::string& text, Int16 row, Int16 column) const override;
    bool is_selected(Int16 row) const override;
    // The selected entry; the argument is not used.
    Int16 first_selected(Int16 from) const override;
    void select(Int16 row);
};

} // namespace Archi_frame
