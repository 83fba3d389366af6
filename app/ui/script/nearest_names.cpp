#include "ui/script/nearest_names.h"

#include <algorithm>
#include <cctype>
#include <limits>
#include <numeric>

#include "text/excerpt.h"

namespace velmora::script {

namespace {

constexpr size_t kMostShown = 3;

// Letters and digits only, in lower case: "Remove Image" and "removeimage" are the same name.
std::string folded(std::string_view text) {
    std::string out;
    for (const char c : text) {
        if (std::isalnum(static_cast<unsigned char>(c)))
            out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return out;
}

// Single-character insertions, deletions and substitutions that turn `a` into `b`.
size_t editDistance(const std::string& a, const std::string& b) {
    std::vector<size_t> row(b.size() + 1);
    std::iota(row.begin(), row.end(), size_t{0});
    for (size_t i = 1; i <= a.size(); ++i) {
        size_t diagonal = row[0];
        row[0] = i;
        for (size_t j = 1; j <= b.size(); ++j) {
            const size_t above = row[j];
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] != b[j - 1])});
            diagonal = above;
        }
    }
    return row[b.size()];
}

std::string shown(const NamedControl& control) {
    std::string caption = control.caption;
    const auto blank = [](unsigned char c) { return std::isspace(c) != 0; };
    caption.erase(caption.begin(), std::find_if_not(caption.begin(), caption.end(), blank));
    caption.erase(std::find_if_not(caption.rbegin(), caption.rend(), blank).base(), caption.end());
    return caption.empty() ? control.name : control.name + " (" + text::escaped(caption) + ")";
}

}  // namespace

std::string didYouMean(std::string_view unknown, const std::vector<NamedControl>& controls) {
    const std::string wanted = folded(unknown);
    if (wanted.empty())
        return {};
    // Beyond a third of the name's letters, a near name is more likely chance than a typo.
    const size_t allowed = std::max<size_t>(1, wanted.size() / 3);
    size_t best = std::numeric_limits<size_t>::max();
    std::vector<const NamedControl*> nearest;
    for (const NamedControl& control : controls) {
        // A dialog's control is also near by its own name, without the dialog's in front.
        const size_t dot = control.name.rfind('.');
        size_t distance = editDistance(wanted, folded(control.name));
        if (dot != std::string::npos)
            distance = std::min(distance, editDistance(wanted, folded(control.name.substr(dot))));
        const std::string caption = folded(control.caption);
        if (!caption.empty())
            distance = std::min(distance, editDistance(wanted, caption));
        if (distance > allowed || distance > best)
            continue;
        if (distance < best) {
            best = distance;
            nearest.clear();
        }
        nearest.push_back(&control);
    }
    if (nearest.empty())
        return {};
    std::string answer = "did you mean ";
    const size_t count = std::min(nearest.size(), kMostShown);
    for (size_t i = 0; i < count; ++i) {
        if (i > 0)
            answer += i + 1 == count ? " or " : ", ";
        answer += shown(*nearest[i]);
    }
    return answer + "?";
}

}  // namespace velmora::script
