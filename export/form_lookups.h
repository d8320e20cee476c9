// Where the exports find the Formats and Reasons lookups: the rows of the "format" and "reason" arrays
// of the transmittal form library part, in the part's own order (column 0 the key that releases store,
// column 1 its description).
#pragma once

#include <string>
#include <vector>

#include "framework/seam.h"

struct lookup_row {
    std::string key;
    std::string description;
};

class form_part_lookups {
public:
    virtual ~form_part_lookups() = default;
    // The rows of the part's array parameter `array_name` ("format" or "reason"); false when no
    // transmittal form part is loaded.
    virtual bool rows(const std::string& array_name, std::vector<lookup_row>& out) = 0;
};

// The transmittal form part of the project's loaded library, read through the application's environment
// (the part's current name, else its older one); the module installs it at start-up.
class library_form_lookups final : public form_part_lookups {
public:
    bool rows(const std::string& array_name, std::vector<lookup_row>& out) override;
    static library_form_lookups& instance();
};

// Where the exports read the lookups; without a source installed they find no part.
Archi_frame::seam<form_part_lookups>& form_part_lookups_seam();
