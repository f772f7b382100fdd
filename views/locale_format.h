// The user's regional settings as the core takes them.
#pragma once

#include "data/number_format.h"

namespace velkora {

// The number format of QLocale::system(): its decimal separator (a '.' when the locale's
// separator is not a single ASCII character) and its short date and time patterns. Every conversion
// the GUI hands to the core takes its format from here.
NumberFormat numberFormatFromLocale();

}  // namespace velkora
