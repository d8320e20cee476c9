// The base of the large register dialogs whose tab pages sit in collapsible sections. Each section is
// introduced by a painted header user item; its content is the item just below the header's number
// (header - 1), its hover marker the item just above (header + 1). Sections run from the bottom of the
// dialog upwards. A fixed section stays open and reacts neither to clicks nor to the pointer.
#pragma once

#include <string>
#include <vector>

#include "dialog_base/archi_dialog.h"

struct twirldown_section {
    bool open = false;
    Int16 header_item = 0;
    UInt32 height = 0;
    UInt32 icon = 0;
    std::string section_title;
    bool fixed = false;

    std::string title() const { return section_title; }
};

class twirldown_dialog : public Archi_frame::Archi_dialog {
public:
    explicit twirldown_dialog(UInt16 resource_id);

    // A fixed section is always open.
    void add_section(Int16 header_item, bool open, UInt32 height, UInt32 icon, std::string title, bool fixed);

    Int16 item_clicked(UInt16 item, DGMessageData data) override;
    void initialise(DGMessageData data) override;
    Int16 idle() override;
    void draw_user_item(UInt16 item, DGMessageData data) override;

    const std::vector<twirldown_section>& sections() const { return sections_; }
    Int32 hot_header() const { return hot_header_; }

private:
    // Null when the item heads no section.
    twirldown_section* section_of(Int16 header);
    void toggle(const twirldown_section& section);
    // Closes other open sections, the last-listed first, until the dialog fits on the screen.
    void fit_on_screen(const twirldown_section& clicked);

    Int32 hot_header_ = 0;
    std::vector<twirldown_section> sections_;
};
