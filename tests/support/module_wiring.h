// The module's seams as the shell installs them at start-up (shell/module_seams.h), for tests that run
// the subsystems together: every registry starts empty, as at load, every row is installed when the
// wiring is made and uninstalled when it goes, and a registry left holding something then fails the test.
#pragma once

#include <algorithm>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "addon/archi_application.h"

#include "shell/module_seams.h"

namespace test_support {

class module_wiring {
public:
    module_wiring() {
        // What a test without the wiring left in a registry would otherwise be added to.
        Archi_frame::uninstall_module_seams();
        Archi_frame::install_module_seams();
    }
    // Only the rows of those names, for the tests of one layer that the rest would change (the element
    // wrappers in place of the database's plain elements, ...).
    explicit module_wiring(std::initializer_list<const char*> rows) {
        Archi_frame::uninstall_module_seams();
        for (const std::string_view name : rows) {
            const auto table = Archi_frame::module_seams();
            const auto row = std::find_if(table.begin(), table.end(),
                                          [name](const Archi_frame::seam_row& r) { return r.name == name; });
            if (row == table.end())
                ADD_FAILURE() << "The shell's table has no seam \"" << name << "\".";
            else
                row->install();
        }
    }
    ~module_wiring() {
        // The environment goes while its maker is installed, as at the module's free.
        the_application.drop_environment();
        Archi_frame::uninstall_module_seams();
        EXPECT_EQ(Archi_frame::installed_module_seams(), std::vector<std::string>{});
    }
    module_wiring(const module_wiring&) = delete;
    module_wiring& operator=(const module_wiring&) = delete;

    // Puts a double in one seam's place for the rest of the wiring's life (its registry is uninstalled
    // with the others): `swap(folioset::host_seam(), &scripted)`.
    template <typename Registry, typename Double> static void swap(Registry& registry, Double* stand_in) {
        registry.install(stand_in);
    }
};

} // namespace test_support
