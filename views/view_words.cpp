#include "views/view_words.h"

#include <utility>

namespace velkora {

namespace {

ViewWords& words() {
    static ViewWords shown;
    return shown;
}

}  // namespace

const ViewWords& viewWords() { return words(); }

void setViewWords(ViewWords words) { velkora::words() = std::move(words); }

std::string maximumText(const std::string& name, double max, const NumberFormat& format) {
    return name + " " + viewWords().max + "= " + formatGeneral(max, format);
}

}  // namespace velkora
