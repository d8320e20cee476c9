// The transmittal form on the stand-in host: the form part in the library (with the reason and format
// texts the history shows) and the module's seams installed as the shell installs them, so that the
// register answers through the host.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "addon/archi_application.h"

#include "host/host_state.h"
#include "host/project/project.h"

#include "tests/dialogs/register_dialog_fixture.h"
#include "tests/support/module_wiring.h"

// Prepares the project in which the transmittal tests set up, update and locate the form. SetUp
// starts from the base fixture's fresh host and register, installs the wiring, and then adds a
// form part and a language part to the project's library. Tests run the module's commands and read
// the outcome from the host's model through worksheet() and objects(), with alerts() as the text
// for failure messages. TearDown goes the opposite way, taking the wiring out before the base
// fixture resets what it works on.
inline constexpr const char* form_part_id =
    "{00000077-0000-4000-8000-0000000000AB}-{00000001-0000-4000-8000-0000000000CD}";

class transmittal_host_test : public register_dialog_test {
protected:
    void SetUp() override {
        register_dialog_test::SetUp();
        wiring.emplace();
        host::library_part_model form;
        form.name = u"Velmoran Transmittal Form";
        form.own_id = form_part_id;
        form.parent_id = "{F938E33A-329D-4A36-BE3E-85E126820996}-{521978C3-D372-4DCF-B035-CECAF1886F27}";
        form.parameters = {host::make_parameter(Int32(API_ParameterType::boolean), "update"),
                           host::make_parameter(Int32(API_ParameterType::integer), "modifiedID"),
                           host::make_parameter(Int32(API_ParameterType::text), "modifiedBy"),
                           host::make_parameter(Int32(API_ParameterType::text), "modifiedTime")};
        host::parameter_model reasons = host::make_array(Int32(API_ParameterType::text), "reason", 2, 2);
        // Two rows of key and text: A is "For approval" and C is "For construction". The formats
        // below have one such row.
        reasons.texts = {u"A", u"For approval", u"C", u"For construction"};
        host::parameter_model formats = host::make_array(Int32(API_ParameterType::text), "format", 1, 2);
        formats.texts = {u"P", u"Paper"};
        form.parameters.push_back(reasons);
        form.parameters.push_back(formats);
        project().library_parts.push_back(form);

        // The language part: one language, two reasons and one format.
        host::library_part_model language;
        language.name = u"ZOLEK_Language";
        language.own_id = "{00000078-0000-4000-8000-0000000000AB}-{00000001-0000-4000-8000-0000000000CD}";
        language.parent_id = form.parent_id;
        auto text_array = [](const std::string& name, Int32 columns, std::vector<std::u16string> texts) {
            host::parameter_model p = host::make_array(Int32(API_ParameterType::text), name, 1, columns);
            p.texts = std::move(texts);
            return p;
        };
        host::parameter_model n_reasons =
            host::make_array(Int32(API_ParameterType::integer), "nReasons", 1, 1);
        // The counts must agree with the arrays beside them: two reasons with two keys, one format
        // with one key.
        n_reasons.numbers = {2};
        host::parameter_model n_formats =
            host::make_array(Int32(API_ParameterType::integer), "nFormats", 1, 1);
        n_formats.numbers = {1};
        // Texts and keys are matched by position, so "For construction" goes with C. The order is
        // the reverse of the form part's table, so a reason has to be found by its key and not by
        // its place.
        language.parameters = {text_array("languageIndex", 1, {u"english"}),
                               n_reasons,
                               text_array("reasons", 2, {u"For construction", u"For approval"}),
                               text_array("reasonKeys", 2, {u"C", u"A"}),
                               n_formats,
                               text_array("formats", 1, {u"Paper"}),
                               text_array("formatKeys", 1, {u"P"})};
        project().library_parts.push_back(language);
    }
    void TearDown() override {
        wiring.reset();
        register_dialog_test::TearDown();
    }

    // Optional, so that the wiring is installed in SetUp and removed in TearDown, not with the
    // fixture object itself.
    std::optional<test_support::module_wiring> wiring;
    // The alerts shown so far, heading and text.
    static std::string alerts() {
        std::string out;
        for (const host::shown_alert& a : host::state().alerts.shown())
            out += a.alert.heading.value_or("") + ": " + a.alert.text.value_or("") + "\n";
        return out;
    }
    // The first database of type 12, the window type the register records for the form; null while
    // no form has been set up.
    static host::database_model* worksheet() {
        for (host::database_model& database : project().databases)
            if (database.type_code == 12) return &database;
        return nullptr;
    }
    // Returned by reference, so a test can also clear the list to take the placed form away.
    static std::vector<host::element_model>& objects(host::database_model& database) {
        return database.elements[6];
    }
};
