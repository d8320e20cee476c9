// A set of element wrappers the add-on collects (a search's finds, the user's picks) that it can
// select or deselect in the host in one call, delete from the host, or hand to teamwork reservation.
// Each member is held by a pick, which points to its element and carries the user's mark. The set owns
// its picks always, and their elements while it owns elements (the default); a copied pick is
// borrowed, and its element is never deleted by the set.
#pragma once

#include <memory>
#include <vector>

#include "platform/gsroot/gs_types.h"

namespace Archi_frame {

class Archi_drawing;
class Archi_element;

class Archi_pick {
public:
    explicit Archi_pick(Archi_element* element);
    // The same element and mark; the copy is borrowed.
    Archi_pick(const Archi_pick& other);
    Archi_pick& operator=(const Archi_pick&) = delete;

    // The element is not deleted.
    virtual ~Archi_pick() = default;
    virtual Archi_element* element() const { return element_; }
    virtual Archi_pick* set_element(Archi_element* element);
    // Select or deselect the element in the host; false without an element or when the host refuses.
    virtual bool select();
    virtual bool deselect();

    bool select_in_host(bool select);
    void set_mark(bool mark) { marked = mark; }
    bool is_marked() const { return marked; }
    bool is_borrowed() const { return borrowed; }

private:
    Archi_element* element_;
    bool marked = false;
    bool borrowed = false;
};

class Archi_select {
public:
    // `database` (not owned) may be null.
    Archi_select(Archi_drawing* database, Int32 capacity);
    // Clears the set without touching the host selection.
    virtual ~Archi_select();
    Archi_select(const Archi_select&) = delete;
    Archi_select& operator=(const Archi_select&) = delete;

    // --- Virtual operations, in slot order. ---
    // With clear_host, the host selection is cleared first. The elements go while the set owns them.
    virtual void clear(bool clear_host);
    // Always true.
    virtual bool add_element(Archi_element* element, bool select);
    // Takes the pick over; false for a null pick. With select, the answer is the pick's select.
    virtual bool add_pick(Archi_pick* pick, bool select);
    // The first pick of an element with the same index and type; false when there is none.
    virtual bool remove_element(const Archi_element& element, bool deselect);
    // Deletes the pick (not its element); false for a position outside the set. With deselect, the
    // answer is the pick's deselect.
    virtual bool remove_at(Int32 position, bool deselect);
    virtual Int32 count() const;
    virtual bool select_all_in_host();
    virtual bool deselect_all_in_host();
    virtual void disown_elements();
    virtual void own_elements();
    // Raises Archi_except_badindex ("Archi_select::pick_at") for a position outside the set.
    virtual Archi_pick* pick_at(Int32 position) const;
    // The other set gives up its elements, and this set takes them in their order; answers this set.
    virtual Archi_select& take_over(Archi_select& other);

    Archi_drawing* database() const { return database_; }
    bool owns_elements() const { return owns_elements_; }
    // One host call for the whole set; false when the handle cannot be had or the host refuses.
    bool select_in_host(bool select);
    // One host call, then the set is cleared; false when the handle cannot be had or the host refuses.
    bool delete_elements_in_host();
    void set_marks(bool mark);
    // Remove the marked (or the unmarked) picks, deleting them as clear does.
    void drop_marked();
    void keep_marked();

private:
    void dispose(std::unique_ptr<Archi_pick>& pick);
    void keep_where(bool marked);

    Archi_drawing* database_;
    bool owns_elements_ = true;
    std::vector<std::unique_ptr<Archi_pick>> picks;
};

} // namespace Archi_frame
