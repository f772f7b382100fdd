// The limits of every read from a database, kept in the settings store: the statement timeout
// (DatabaseTimeout, in seconds) and the number of rows above which the server reduces a range
// (DatabaseRowBound). A value that is missing, not a whole number or out of its range reads as
// its default.
#pragma once

#include "settings/options_settings.h"

namespace velkora {

struct DatabaseLimits {
    static constexpr int kMinTimeout = 1, kMaxTimeout = 86'400;
    static constexpr int kMinRowBound = 1'000, kMaxRowBound = 50'000'000;
    int timeoutSeconds = 60;
    int rowBound = 2'000'000;
    friend bool operator==(const DatabaseLimits&, const DatabaseLimits&) = default;
};

DatabaseLimits readDatabaseLimits(const SettingsStore& store);
void writeDatabaseLimits(const DatabaseLimits& limits, SettingsStore& store);

}  // namespace velkora
