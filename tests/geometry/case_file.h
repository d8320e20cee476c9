// Reads the captioned case files under tests/geometry/data. A file starts with "cases N" and holds one
// case per line: "caption: value value ...", where a value is a decimal number, "nan", or a multiple of pi
// such as "pi", "-pi/2", "3pi/2". '#' starts a comment line.
#pragma once

#include <string>
#include <vector>

namespace geometry_test {

struct test_case {
    std::string caption;
    std::vector<double> values;
};

struct case_file {
    int declared = -1; // the count the file's header states
    std::vector<test_case> cases;
};

// Throws std::runtime_error when the file cannot be read or a line does not parse.
case_file load_cases(const std::string& file_name);

} // namespace geometry_test
