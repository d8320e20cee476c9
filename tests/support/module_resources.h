// The add-on module's own embedded resources (its string tables, dialogs and menus), for tests that run
// the module's code against its real texts.
#pragma once

#include <string>

#include "platform/gsroot/rs.h"

namespace test_support {

// The resource text as the module embeds it.
std::string module_resource_text();

// The module's resources, registered for as long as the object lives and handed out by the host as the
// add-on's own; the language offset is back at 0 afterwards.
class module_resources {
public:
    module_resources();
    ~module_resources();
    module_resources(const module_resources&) = delete;
    module_resources& operator=(const module_resources&) = delete;

    // Makes them the add-on's resources again after the host was reset.
    void offer() const;
    // InvalidResModule when the text was refused (the test has failed then).
    GSResModule module() const { return module_; }

private:
    GSResModule module_ = InvalidResModule;
};

} // namespace test_support
