/*
 * Gives the clouds' failures two ways out: a line in the report window for notes, and an alert
 * with localised texts for what the user must do first.
 */
#include "clouds/cloud_texts.h"

#include "framework/report_line.h"
#include "framework/resource_strings.h"

#include "addon/archi_application.h"

#include "dialog_base/notify.h"

void report_cloud_failure(std::string_view note) {
    std::string line(cloud_text::note_prefix);
    line += note;
    Archi_frame::write_report_line(line, 0);
}

void tell_no_issue_for_cloud() {
    // The sum is narrowed back to the 16-bit table id; an offset of 100 would give table 32520.
    const UInt16 table = UInt16(32420 + language_offset);
    const std::string heading = the_application.full_name();
    Archi_frame::Archi_notify notify(Archi_frame::Archi_notify::information_kind, heading);
    notify.ask_with_help(Archi_frame::Archi_notify::information_kind, heading,
                         load_localised_string(table, cloud_text::no_issue),
                         load_localised_string(table, cloud_text::create_issue_first),
                         load_localised_string(table, cloud_text::ok), "", "");
}
