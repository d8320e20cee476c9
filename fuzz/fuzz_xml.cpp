// Arbitrary bytes as an XML file for the document model: loading, the root-tag reader and parsing a
// wide text must never crash, and a tree they give must save and load again unchanged.
// Parse errors are reported on stderr; run with -close_fd_mask=2 to keep the output readable.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "framework/xml_element.h"
#include "framework/xml_parser.h"

namespace {

using namespace Archi_frame;
namespace fs = std::filesystem;

fs::path folder;

// Says which property broke before stopping, so a crash report names it.
[[noreturn]] void fail(const char* property) {
    std::fprintf(stderr, "broken: %s\n", property);
    std::abort();
}

wide_string module_path(const fs::path& file) {
    wide_string text;
    for (char c : file.string())
        text += c == '/' ? u'\\' : char16_t(static_cast<unsigned char>(c));
    return text;
}

// Whether some element holds both children and non-blank text, which the writer indents.
bool mixed(const Archi_xml_element& element) {
    bool children = element.child_count() > 0;
    if (children && element.text().find_first_not_of(u" \t\r\n") != wide_string::npos) return true;
    for (Int32 i = 0; i < element.child_count(); ++i)
        if (mixed(*element.child(UInt32(i)))) return true;
    return false;
}

bool same(const Archi_xml_element& a, const Archi_xml_element& b) {
    if (a.name() != b.name() || a.attribute_count() != b.attribute_count() ||
        a.child_count() != b.child_count())
        return false;
    if (a.child_count() == 0 && a.text() != b.text()) return false;
    for (Int32 i = 0; i < a.attribute_count(); ++i)
        if (a.attribute(UInt32(i))->name() != b.attribute(UInt32(i))->name() ||
            a.attribute(UInt32(i))->value() != b.attribute(UInt32(i))->value())
            return false;
    for (Int32 i = 0; i < a.child_count(); ++i)
        if (!same(*a.child(UInt32(i)), *b.child(UInt32(i)))) return false;
    return true;
}

void check_round_trip(const Archi_xml_element& tree) {
    if (mixed(tree)) return;
    const wide_string saved = module_path(folder / "saved.xml");
    if (!tree.save(saved)) fail("a tree saves");
    Archi_xml_parser parser;
    std::unique_ptr<Archi_xml_element> again(parser.load(saved));
    if (!again || !same(tree, *again)) fail("a saved tree loads again unchanged");
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    std::string pattern = (fs::temp_directory_path() / "fuzz_xml_XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) fail("a temporary folder");
    folder = pattern;
    std::atexit([] {
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    std::ofstream(folder / "input.xml", std::ios::binary | std::ios::trunc) << bytes;

    Archi_xml_parser parser;
    if (std::unique_ptr<Archi_xml_element> tree(parser.load(module_path(folder / "input.xml"))); tree)
        check_round_trip(*tree);
    std::unique_ptr<Archi_xml_element> root_tag(parser.read_root_tag(module_path(folder / "input.xml")));

    // The same bytes as UTF-16 units, through the wide entry.
    wide_string units;
    for (std::size_t i = 0; i + 1 < size; i += 2)
        units.push_back(char16_t(data[i] | (data[i + 1] << 8)));
    if (std::unique_ptr<Archi_xml_element> tree(parser.parse(units)); tree) check_round_trip(*tree);
    return 0;
}
