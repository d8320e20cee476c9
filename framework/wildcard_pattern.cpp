/*
 * Splits a pattern once, in the constructor, into fixed pieces that matches then tests against
 * each text. Two flags pick the path: unrestricted accepts at once, no wildcard means plain
 * equality, and otherwise head, tail and middle are tested in turn.
 */
#include "framework/wildcard_pattern.h"

#include <cstddef>

namespace Archi_frame {

wildcard_pattern::wildcard_pattern(const std::string& pattern, const std::string& wildcard)
    : wildcard_(wildcard), restricted_(pattern != wildcard && !pattern.empty()) {
    has_wildcard_ = !restricted_ || (!wildcard.empty() && pattern.find(wildcard) != std::string::npos);
    if (!restricted_) {
        middle_ = wildcard;
        return;
    }
    if (!has_wildcard_) {
        middle_ = pattern;
        return;
    }
    const std::size_t width = wildcard.size();
    const std::size_t first = pattern.find(wildcard);
    prefix_ = pattern.substr(0, first);
    const std::size_t second = pattern.find(wildcard, first + width);
    // With a*b*c, first is 1 and second is 3, so the middle is b and the suffix c. With a*b there
    // is no second wildcard and the middle stays empty.
    if (second != std::string::npos) middle_ = pattern.substr(first + width, second - (first + width));
    const std::size_t after_last = pattern.rfind(wildcard) + width;
    if (after_last < pattern.size()) suffix_ = pattern.substr(after_last);
}

bool wildcard_pattern::matches(const std::string& text) const {
    if (!restricted_) return true;
    if (!has_wildcard_) return text == middle_;
    if (text.compare(0, prefix_.size(), prefix_) != 0) return false;
    // The suffix must start at or after the end of the prefix; the two never share characters.
    if (text.size() < suffix_.size() || text.size() - suffix_.size() < prefix_.size()) return false;
    const std::size_t suffix_start = text.size() - suffix_.size();
    if (text.compare(suffix_start, suffix_.size(), suffix_) != 0) return false;
    if (middle_.empty()) return true;
    // For a*b*c and the text aXbYc the span is 4 - 1 = 3, so b is sought in XbY only.
    const std::size_t span = suffix_start - prefix_.size();
    return span > 0 && text.substr(prefix_.size(), span).find(middle_) != std::string::npos;
}

std::string wildcard_pattern::text() const {
    if (!restricted_) return wildcard_;
    if (!has_wildcard_) return middle_;
    std::string result = prefix_ + wildcard_ + middle_;
    // An empty middle needs one wildcard only, so a**b comes back as a*b.
    if (!middle_.empty()) result += wildcard_;
    return result + suffix_;
}

} // namespace Archi_frame
