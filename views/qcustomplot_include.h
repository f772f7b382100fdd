// qcustomplot.h spells its signal sections and two loops with the Qt keywords this project
// switches off (QT_NO_KEYWORDS); this header lends them to that one include.
#pragma once

#define signals Q_SIGNALS
#define foreach Q_FOREACH
#include <qcustomplot.h>
#undef signals
#undef foreach
