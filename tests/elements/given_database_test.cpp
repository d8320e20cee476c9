// The element wrappers read through the database they came through, not through the environment's
// plan: a drawing of the test's own, put in the wrapper's record, sees every request.
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "database/library/archi_object.h"

#include "elements/lines/archi_text.h"
#include "elements/markers/archi_cut_plane.h"
#include "elements/markers/archi_placed_drawing.h"

#include "tests/elements/element_fixture.h"

using namespace Archi_frame;

namespace {

// Answers as a drawing does, noting each element asked for by index and each scale read.
class recording_drawing final : public Archi_drawing {
public:
    recording_drawing() : Archi_drawing(nullptr, true) {}
    // The request is noted before the base class does the lookup, so it stands in the log whatever
    // the lookup finds.
    Archi_element* element_by_index(Int32 index, UInt32 type_code) override {
        asked.push_back("element " + std::to_string(index));
        return Archi_drawing::element_by_index(index, type_code);
    }
    // A fixed 50 that never asks the base class, so the expected sizes can be worked out by hand.
    double drawing_scale() override {
        asked.push_back("scale");
        return 50.0;
    }
    std::vector<std::string> asked;
};

// Starts from a zeroed record of one kind, lets the caller fill it and copies its bytes to the
// front of an API_Element, type code included. The bytes behind the part stay zero. Record must be
// plain data no larger than API_Element, because the memcpy takes sizeof part bytes without a
// check.
template <typename Record> API_Element record_of(UInt32 type, const std::function<void(Record&)>& set) {
    Record part{};
    part.header.type_code = type;
    set(part);
    API_Element record{};
    std::memcpy(static_cast<void*>(&record), &part, sizeof part);
    return record;
}

using given_database_test = element_test;

TEST_F(given_database_test, a_wrapper_asks_its_own_database) {
    // A row's read builds its wrapper on the drawing it is handed; asked is the whole log expected
    // from it, in order.
    struct reading {
        const char* what;
        std::function<void(recording_drawing&)> read;
        std::vector<std::string> asked;
    };
    const std::vector<reading> readings = {
        {"a text's block size",
         [](recording_drawing& drawing) {
             Archi_text text(record_of<API_TextType>(Archi_text::type,
                                                     [](API_TextType& t) {
                                                         t.block_width = 2.0;
                                                         t.block_height = 4.0;
                                                     }),
                             &drawing, nullptr);
             // 2.0 times the scale of 50 over 1000 gives 0.1, and 4.0 gives 0.2. The two calls
             // read the scale once each, hence two entries in the log.
             EXPECT_DOUBLE_EQ(text.block_width(), 0.1) << "at the drawing's scale";
             EXPECT_DOUBLE_EQ(text.block_height(), 0.2);
         },
         {"scale", "scale"}},
        {"a placed drawing's linked object",
         [](recording_drawing& drawing) {
             Archi_placed_drawing placed(
                 record_of<API_DrawingType>(Archi_placed_drawing::type,
                                            [](API_DrawingType& d) { d.linked_object = 7; }),
                 &drawing, nullptr);
             // The unique_ptr takes over what is returned. Whether an object is found goes
             // unchecked: what counts is that index 7 from the record reaches the drawing.
             std::unique_ptr<Archi_object> object(placed.linked_object());
         },
         {"element 7"}},
        {"a cut plane's marker",
         [](recording_drawing& drawing) {
             Archi_cut_plane cut(record_of<API_CutPlaneType>(api_section_element, [](API_CutPlaneType&) {}),
                                 &drawing, nullptr);
             std::unique_ptr<Archi_object> marker(cut.marker(5));
         },
         {"element 5"}},
    };
    for (const reading& r : readings) {
        SCOPED_TRACE(r.what);
        // A new drawing per row starts with an empty log, so requests of an earlier row cannot
        // slip into the comparison.
        recording_drawing drawing;
        r.read(drawing);
        EXPECT_EQ(drawing.asked, r.asked);
    }
}

} // namespace
