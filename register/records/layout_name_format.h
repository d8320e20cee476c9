// How layout names are annotated with their revision code: one project-wide choice of format, separator
// and parentheses, stored with the register. Values outside the choices act like the first choice.
#pragma once

#include <string>

#include "platform/gsroot/gs_types.h"

class module_data_stream;

class layout_name_format {
public:
    // Format: 1 none, 2 revision-separator-name, 3 name-separator-revision, 4 name (revision).
    // Separator: 1 "-", 2 " - ", 3 "_", 4 " _ ", 5 ".", 6 " ". Parentheses: 1 (), 2 {}, 3 [], 4 <>.
    // The codes are the choices' places in the format dialog's popups.
    enum : Int32 { name_alone = 1, revision_first = 2, revision_last = 3, revision_in_brackets = 4 };
    layout_name_format() = default;
    layout_name_format(Int32 format, Int32 separator, Int32 parenthesis)
        : format_(format), separator_(separator), parenthesis_(parenthesis) {}

    // Assigns and returns this record.
    layout_name_format& copy_from(const layout_name_format& other) { return *this = other; }

    Int32 format() const { return format_; }
    void set_format(Int32 format) { format_ = format; }
    Int32 separator() const { return separator_; }
    Int32 parenthesis() const { return parenthesis_; }

    // Three int32: format, separator, parenthesis; read only from version 1 on.
    void serialize(module_data_stream& stream);

    std::string separator_text() const;
    // With its leading blank: " (".
    std::string opening_text() const;
    std::string closing_text() const;

    // The annotated name; the name unchanged for format 1 and unknown formats.
    std::string compose(const std::string& name, const std::string& revision) const;
    // The name without the annotation this format adds; unchanged when it carries none.
    std::string strip(const std::string& annotated) const;

    friend bool operator==(const layout_name_format&, const layout_name_format&) = default;

private:
    Int32 format_ = 1;
    Int32 separator_ = 1;
    Int32 parenthesis_ = 1;
};
