/*
 * Checks the wording that the exception constructors build, what a copy carries along, and which
 * handlers catch which type. There are two separate families, one based on Archi_exception and one
 * on Archi_err, and a handler for the first does not see an exception of the second. Code that
 * must stop both needs a handler for each.
 */
#include "framework/exceptions.h"

#include <new>
#include <stdexcept>

#include <gtest/gtest.h>

using namespace Archi_frame;

namespace {

// Gives the std wrapper a blank description, for which it must fall back to its default sentence
// without the colon and the text after it.
struct empty_what : std::exception {
    const char* what() const noexcept override { return ""; }
};

TEST(exceptions, messages_are_built_exactly) {
    struct message_case {
        const char* name;
        // Held by value as the base class, so each derived object is sliced when the table is
        // built. The message must therefore live in the base part; an override in a derived class
        // would be lost here.
        Archi_exception exception;
        const char* message;
    };
    // Texts are compared character by character, spelling and spacing included: two spaces stand
    // before "Error" in the badindex text, one in the OLEDB text.
    const message_case cases[] = {
        {"badindex default", Archi_except_badindex(), "Attempt to use invalid array index."},
        {"badindex class", Archi_except_badindex("Archi_pascal_string"),
         "Attempt to use invalid array index.  Error rasied by class Archi_pascal_string."},
        {"param", Archi_except_param("width", "length", "Velmoran Revision Cloud"),
         "Attempt to access missing parameter in library part 'Velmoran Revision Cloud'.\n"
         "The missing parameter is 'width', of type length."},
        {"param default", Archi_except_param(), ""},
        {"std default", Archi_except_std(), "Error reported in standard template library."},
        {"std what", Archi_except_std(std::bad_alloc()),
         "Error reported in standard template library:   std::bad_alloc"},
        {"std empty what", Archi_except_std(empty_what()), "Error reported in standard template library."},
        {"geo default", Archi_except_geo(), "Invalid geometry operation."},
        {"geo class", Archi_except_geo("Archi_line"),
         "Invalid geometry operation.  Error rasied by class Archi_line."},
        {"missing attribute", Archi_missing_attribute("Archi_pen"),
         "Missing attribute.  Error rasied by class Archi_pen."},
        {"missing attribute default", Archi_missing_attribute(), "Missing attribute."},
        {"bad cast", Archi_bad_cast("Archi_wall"), "Bad Cast.  Error rasied by class Archi_wall."},
        {"bad cast default", Archi_bad_cast(), "Bad Cast."},
        {"oledb", Archi_bad_oledb_cast("table", "field"),
         "Bad OLEDB Cast. Error rasied by class table, in field 'field'."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.exception.message(), c.message);
        EXPECT_EQ(c.exception.code, 0);
        EXPECT_TRUE(c.exception.caption.empty());
    }
}

TEST(exceptions, copies_keep_code_caption_and_message) {
    // 0xC0000005 is 3221225477, too large for 32 signed bits, and is kept as -1073741819.
    Archi_exception original("caption", "message", std::int32_t(0xC0000005));
    Archi_exception copy(original);
    EXPECT_EQ(copy.code, std::int32_t(0xC0000005));
    EXPECT_LT(copy.code, 0); // the fault code's bit pattern reads negative
    EXPECT_EQ(copy.caption, "caption");
    EXPECT_EQ(copy.message(), "message");
}

TEST(exceptions, the_two_families_are_caught_apart) {
    EXPECT_THROW(throw Archi_except_badindex("x"), Archi_exception);
    EXPECT_THROW(throw Bad_line(), Geometry_err);
    EXPECT_THROW(throw No_intersect_err(), Archi_err);
    EXPECT_THROW(throw User_abort_err(), Archi_err);
    bool caught_as_exception = false;
    try {
        // The inner handler would set the flag if the families were related. As they are not, the
        // exception passes on to the outer handler, which swallows it so that the check below is
        // reached.
        try {
            throw Bad_line();
        } catch (const Archi_exception&) {
            caught_as_exception = true;
        }
    } catch (const Archi_err&) {
    }
    EXPECT_FALSE(caught_as_exception);
}

} // namespace
