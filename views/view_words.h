// The words the views put into the texts they compose (the portraits' axis captions, the
// maximum labels and messages), in the interface's language. They are English until the GUI
// gives those of another language, when the language changes.
#pragma once

#include <string>

#include "data/number_format.h"

namespace velkora {

struct ViewWords {
    std::string lsm = "LSM";        // the least-squares smoothing, as its choice is captioned
    std::string spline = "Spline";  // the spline smoothing
    std::string max = "max";        // the largest value, in "name max= value"
};

const ViewWords& viewWords();
void setViewWords(ViewWords words);

// "name max= value", the value in the general number format.
std::string maximumText(const std::string& name, double max, const NumberFormat& format);

}  // namespace velkora
