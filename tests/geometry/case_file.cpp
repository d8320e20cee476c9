/*
 * Turns a text file of captioned numbers into rows that a test can loop over. load_cases goes line
 * by line, takes the count from the header, and passes the tokens after each caption to
 * parse_value. The count is only stored: the caller compares it with cases.size() to notice lost
 * rows. An empty file comes back with declared at -1 and no cases, so that comparison fails too.
 */
#include "case_file.h"

#include <filesystem>
#include <fstream>
#include <limits>
#include <numbers>
#include <sstream>
#include <stdexcept>

namespace geometry_test {

namespace {

std::filesystem::path data_folder() {
    return std::filesystem::path(GEOMETRY_CASE_FOLDER);
}

double parse_value(const std::string& token, const std::string& where) {
    if (token == "nan") return std::numeric_limits<double>::quiet_NaN();
    const auto pi_at = token.find("pi");
    if (pi_at == std::string::npos) {
        std::size_t used = 0;
        const double v = std::stod(token, &used);
        // std::stod stops at the first character it cannot use, so "1.5x" would pass as 1.5
        // without this check.
        if (used != token.size()) throw std::runtime_error(where + ": bad number '" + token + "'");
        return v;
    }
    // For "3pi/2" pi_at is 1: the factor is "3", the rest is "/2", and the result is about 4.712.
    // A bare sign or an empty factor is handled apart because std::stod would throw on it.
    std::string factor = token.substr(0, pi_at);
    double coefficient = 1.0;
    if (factor == "-")
        coefficient = -1.0;
    else if (!factor.empty() && factor != "+")
        coefficient = std::stod(factor);
    double divisor = 1.0;
    const std::string rest = token.substr(pi_at + 2);
    if (!rest.empty()) {
        if (rest[0] != '/') throw std::runtime_error(where + ": bad multiple of pi '" + token + "'");
        divisor = std::stod(rest.substr(1));
    }
    return coefficient * std::numbers::pi / divisor;
}

} // namespace

case_file load_cases(const std::string& file_name) {
    const std::filesystem::path path = data_folder() / file_name;
    std::ifstream in(path);
    if (!in) throw std::runtime_error("cannot read " + path.string());
    case_file file;
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        const std::string where = file_name + ":" + std::to_string(number);
        if (line.empty() || line[0] == '#') continue;
        // A negative count means the header is still to come; blank and comment lines may precede
        // it.
        if (file.declared < 0) {
            std::istringstream header(line);
            std::string word;
            if (!(header >> word >> file.declared) || word != "cases")
                throw std::runtime_error(where + ": the file must start with 'cases N'");
            continue;
        }
        const auto colon = line.find(':');
        if (colon == std::string::npos) throw std::runtime_error(where + ": no caption");
        test_case row{line.substr(0, colon), {}};
        std::istringstream values(line.substr(colon + 1));
        std::string token;
        while (values >> token)
            row.values.push_back(parse_value(token, where));
        file.cases.push_back(std::move(row));
    }
    return file;
}

} // namespace geometry_test
