// The dialog operations that show the project's font table and typed values.
#include "database/selection/dialog_fills.h"

#include <memory>
#include <optional>

#include "platform/dg/dg.h"

#include "addon/archi_application.h"

#include "dialog_base/archi_dialog.h"

#include "database/elements/archi_environment.h"
#include "database/values/value_node.h"

#include "tests/dialog_base/dialog_fixture.h"
#include "tests/dialog_base/dialog_probe.h"
#include "tests/support/module_wiring.h"

using namespace Archi_frame;

namespace {

// Item numbers here are the ones the tests pass on: popup 1 gets fonts, popup 2 scripts, tree 3
// values. The id 32450 must match the one given to the probe dialog below.
const char fill_resources[] = R"(DIALOG 32450 modeless 300 300 "Fills"
1 popup 10 10 110 30 ""
2 popup 10 40 110 60 ""
3 tree 120 40 220 140 ""
END
)";

class dialog_fills_test : public dialog_fixture {
protected:
    std::string resources() const override { return fill_resources; }
    void SetUp() override {
        // The base fixture comes up first and goes down last, so the wiring, the fonts and the
        // dialog exist only between its two calls. TearDown also runs when the assertion on
        // opening fails.
        dialog_fixture::SetUp();
        wiring.emplace({"environment maker"});
        // Arial has a bare name and two scripts, Courier has a script but no bare name, and the
        // name starting with @ must stay out of the popups.
        set_fonts({"Arial", "Arial Black", "Arial Narrow", "Courier New", "@Gothic"});
        ASSERT_TRUE(dialog.open_modeless(true));
        // Kept for the direct DG calls, which take the dialog's id and not the dialog object.
        id = Int16(dialog.dialog_id());
    }
    void TearDown() override {
        dialog.close_modeless();
        wiring.reset();
        dialog_fixture::TearDown();
    }
    std::optional<test_support::module_wiring> wiring;
    static void set_fonts(const std::vector<std::string>& names) {
        // Replaces the whole font table. Indices count up from 1 in the order of the names.
        auto& fonts = host::state().project.attributes[10];
        fonts.clear();
        Int16 index = 0;
        for (const std::string& name : names)
            fonts.push_back({++index, 0, name, {}, {}});
    }
    std::vector<std::string> popup_texts(Int16 item) const {
        std::vector<std::string> texts;
        // Popup entries count from 1, so the loop includes the item count itself.
        for (Int32 i = 1; i <= dialog.popup_item_count(item); ++i)
            texts.push_back(dialog.popup_text(item, Int16(i)));
        return texts;
    }
    // Each entry as "text (icon)", children indented by two spaces.
    void tree_lines(Int32 parent, const std::string& indent, std::vector<std::string>& lines) const {
        std::vector<Int32> children;
        dialog.tree_children(3, parent, children);
        for (Int32 child : children) {
            lines.push_back(indent + dialog.tree_item_text(3, child) + " (" +
                            std::to_string(DGTreeViewGetItemIconId(id, 3, child, 0)) + ")");
            // Children follow directly after their parent, so the order of the lines shows the
            // nesting as well as the indent does. The walk starts from parent 0, the root level.
            tree_lines(child, indent + "  ", lines);
        }
    }
    std::vector<std::string> tree() const {
        std::vector<std::string> lines;
        tree_lines(0, "", lines);
        return lines;
    }
    // Must stay declared before the dialog: members are constructed in declaration order and the
    // dialog's initializer uses the journal.
    journal log;
    probe_dialog dialog{"fills", log, UInt16(32450), false};
    Int16 id = 0;
};

using texts = std::vector<std::string>;

TEST_F(dialog_fills_test, the_font_popup_lists_families_or_families_with_scripts) {
    // Without scripts, five fonts shrink to two entries: the three Arial fonts share one, and
    // "Courier New" is listed as "Courier", which is then selected as entry 2.
    fill_font_popup(dialog, 1, "Courier", false);
    EXPECT_EQ(popup_texts(1), (texts{"Arial", "Courier"}));
    EXPECT_EQ(dialog.popup_selected(1), 2);
    // Item 0 stands for the whole popup. The next fill is expected to show just its own four
    // entries.
    dialog.popup_delete(1, 0);
    fill_font_popup(dialog, 1, "Times", true);
    // The bare family comes trimmed of the space its empty script leaves.
    EXPECT_EQ(popup_texts(1), (texts{"Arial", "Arial Black", "Arial Narrow", "Courier New"}));
    EXPECT_EQ(dialog.popup_selected(1), 1) << "an unknown name selects the first entry";
    EXPECT_EQ(DGPopUpGetItemUserData(id, 1, 4), DGUserData(0));
}

TEST_F(dialog_fills_test, the_script_popup_keeps_the_selected_script_when_the_family_has_it) {
    fill_script_popup(dialog, 2, "Arial");
    EXPECT_EQ(popup_texts(2), (texts{"", "Black", "Narrow"}));
    // Entry 3 is "Narrow". Refilling for the same family has to find it again, while the Courier
    // list lacks it and falls back to entry 1.
    dialog.popup_select(2, 3);
    fill_script_popup(dialog, 2, "Arial");
    EXPECT_EQ(dialog.popup_selected(2), 3);
    fill_script_popup(dialog, 2, "Courier");
    EXPECT_EQ(popup_texts(2), (texts{"New"}));
    EXPECT_EQ(dialog.popup_selected(2), 1);
    // A family without fonts still clears the entries of the family before.
    fill_script_popup(dialog, 2, "Verdana");
    EXPECT_EQ(dialog.popup_item_count(2), 0);
}

TEST_F(dialog_fills_test, the_value_tree_shows_texts_numbers_and_vectors) {
    value_list frame;
    // The three children cover a text, a number whose unit "mm" is not shown, and a product, which
    // gets no line.
    frame.append(std::make_unique<Archi_value_node>("Height", "2400", "", "", false, false, 0, false));
    frame.append(
        std::make_unique<Archi_value_node>("Width", 900.5, "", "", false, false, "mm", "", "", false));
    frame.append(std::make_unique<Archi_value_node>("Maker", "Oak & Co", "", "", false, false, 1, false));
    value_list top;
    top.append(
        std::make_unique<Archi_value_node>("Count", Int32(3), "", "", false, false, "", "", "", false));
    top.append(std::make_unique<Archi_value_node>("Frame", &frame, "", "", false, false, false));
    // A null entry in the list is passed over without leaving a line.
    top.append(nullptr);

    // With names on, a line reads "name - value". Vectors take the first icon, 32413, and show
    // their name alone; plain values take the second, 32429.
    fill_value_tree(dialog, 3, &top, true, 0, 32413, 32429);
    EXPECT_EQ(tree(), (texts{"Count - 3 (32429)", "Frame (32413)", "  Height - 2400 (32429)",
                             "  Width - 900.5 (32429)"}))
        << "a product shows nothing";
    fill_value_tree(dialog, 3, &frame, false, 0, 32413, 32429);
    EXPECT_EQ(tree(), (texts{"2400 (32429)", "900.5 (32429)"})) << "parent 0 empties the tree first";
    fill_value_tree(dialog, 3, nullptr, false, 0, 32413, 32429);
    EXPECT_TRUE(tree().empty());
}

} // namespace
