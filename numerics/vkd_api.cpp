#include "numerics/vkd.h"

namespace vkd {

std::string removeSpaces(std::string_view text) {
    std::string in(text);  // the exported function needs a terminated string
    std::string out(in.size(), '\0');
    out.resize(ProbelDel(in.c_str(), out.data()));
    return out;
}

std::string pointToSeparator(std::string_view text, char decimalSeparator) {
    std::string in(text);
    std::string out(in.size(), '\0');
    out.resize(TchkVZpt(in.c_str(), decimalSeparator, out.data()));
    return out;
}

}  // namespace vkd
