// A host label (type 16): a symbol label placed from a library part, carrying that part's parameters,
// or a text label carrying a text; it may be attached to another element and has three points. Both
// kinds keep their data in the one memo, so the label carries a parameter memo and a text memo over one
// loaded flag, and its kind chooses between them.
#pragma once

#include <string>

#include "platform/acapi/element_types.h"
#include "platform/acapi/records/element_kinds.h"

#include "database/parameters/archi_parameter_memo.h"

#include "elements/archi_kind_element.h"
#include "elements/lines/archi_text_memo.h"

namespace Archi_frame {

class Archi_font;
class Archi_pen;
class Archi_point;

class Archi_label : public Archi_kind_element<API_LabelType>,
                    public Archi_parameter_memo,
                    public Archi_text_memo {
public:
    static constexpr UInt32 type = api_label_element;

    // A new label with the tool defaults; no parameters, no text.
    Archi_label();
    // A stored label; its memo data are read from the host on first use.
    Archi_label(const API_Element& record, Archi_drawing* database, const API_Neig* selection);
    // The record, the parameters (clones) and the text; not loaded.
    Archi_label(const Archi_label& other);
    ~Archi_label() override;

    static Archi_element* new_from_record(const API_Element& record, Archi_drawing* database,
                                          const API_Neig* selection);
    // A new unattached label of the host's label defaults; a symbol label ('SYMB') of the library part
    // `library_index`, which takes the defaults' parameters when that part is already the defaults'.
    // Null when the host has no defaults. The caller owns it.
    static Archi_label* new_default(UInt32 kind, Int32 library_index);
    // The element as a label; null when it is none.
    static Archi_label* from_element(Archi_element* element);

    // --- Record slots: written once, and a symbol label once more with the parameter values the host
    // computed for it; false when a write fails, or a symbol label's values cannot be had. ---
    bool store(const API_Element* change_record, API_ElementMemo* memo) override;
    bool create(Archi_drawing* database) override;
    // The memo data are read again on next use.
    bool load() override;

    bool uses_pen(const Archi_attribute& attribute) override;
    bool uses_font(const Archi_attribute& attribute) override;
    void replace_pen(const Archi_attribute& attribute) override;
    void replace_font(const Archi_attribute& attribute) override;

    // --- Own slots (46-51). ---
    // A symbol label's parameters from its library part's defaults; false for another kind (the
    // parameters are emptied all the same) or when the host has none.
    virtual bool load_library_defaults();
    // A stored label's parameters as the host now computes them for the placed label; else those of
    // load_library_defaults. Answers the loaded flag.
    virtual bool refresh_parameters();
    virtual void set_pen_3(const Archi_pen& pen);
    virtual void set_font(const Archi_font& font);
    virtual void set_pen_2(const Archi_pen& pen);
    virtual void set_pen_3_alt(const Archi_pen& pen);

    // A set parameter marks the label modified.
    void parameters_changed() override { mark_modified(); }

    // --- Memo operations; each false for a label that uses no memo. ---
    bool load_memo() override;
    bool init_memo() override;
    bool reload_memo() override;
    bool write_memo(API_ElementMemo& memo) override;

    // A symbol label, and a text label whose text flag is 0, keep their data in the memo.
    bool has_memo() const;
    bool is_symbol() const { return part.kind == api_label_symbol; }

    // The writes the record slots are made of. Plain: one write (a memo built when the label uses one
    // and none is given; false when none can be had). Refreshed: then, for a symbol label, the host's
    // parameter values and a second write.
    bool create_plain(Archi_drawing* database);
    bool store_plain(const API_Element* change_record, API_ElementMemo* memo);
    bool create_refreshed(Archi_drawing* database, bool refresh);
    bool store_refreshed(const API_Element* change_record, API_ElementMemo* memo, bool refresh);

    // Changes the element in the host with every field, then stores it once more; false when no memo
    // can be had or a write fails.
    bool change_all(Archi_drawing* database);
    // Makes the record and memo the label tool defaults; false when no memo can be had.
    bool make_default(Archi_drawing* database);
    // The parameters of the label tool defaults, when they are a symbol label's with a memo. Answers
    // the loaded flag; false when the host has no defaults.
    bool load_default_parameters();
    // The style fields of another label's record; a record of another type changes nothing.
    void copy_style(const API_Element& record);
    // The second font's name; "" when there is none.
    std::string font_name();
    // The font of that name becomes the second font; nothing when there is none.
    void set_font_name(const std::string& name);
    void set_text_flag(Int32 flag);
    // Symbol labels only; other kinds are left as they are.
    void set_symbol_value(double value);
    void set_symbol_flag(UInt8 flag);
    // The first point, and the second and third as offsets from it; x and y only.
    void set_points(const Archi_point& first, const Archi_point& second, const Archi_point& third);
    // The angle of the vector from the second point to the third.
    double last_segment_angle() const;
    void set_parent(UInt32 type_code, const API_Guid& guid);
    // Attaches the label to a stored element; an element not stored leaves it as it was.
    void attach_to(const Archi_element& element);

private:
    void set_field(Int16& field, const Archi_attribute& attribute);
    // The memo data as a new label holds them.
    bool new_label_loaded();
    bool read_label_memo(const API_ElementMemo& memo);
};

} // namespace Archi_frame
