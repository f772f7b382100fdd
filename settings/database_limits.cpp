/*
 * Reads and writes the two database limits as decimal text in the settings store, with one shared
 * parser that falls back to the default instead of reporting an error.
 */
#include "settings/database_limits.h"

#include <charconv>
#include <string>

namespace velkora {
namespace {

constexpr std::string_view kTimeoutValue = "DatabaseTimeout";
constexpr std::string_view kRowBoundValue = "DatabaseRowBound";

int storedWhole(const SettingsStore& store, std::string_view name, int low, int high,
                int otherwise) {
    const std::optional<std::string> text = store.value(name);
    if (!text) return otherwise;
    int value = 0;
    const char* end = text->data() + text->size();
    // The whole text must be consumed: "60s" stops at the s and gives the default, as do "+60" and
    // " 60", which from_chars does not accept. A number too big for int comes back as an error.
    const auto [last, error] = std::from_chars(text->data(), end, value);
    if (error != std::errc{} || last != end || value < low || value > high) return otherwise;
    return value;
}

}  // namespace

DatabaseLimits readDatabaseLimits(const SettingsStore& store) {
    // A default-constructed object supplies the fallbacks, so the default numbers are kept in the
    // struct alone.
    const DatabaseLimits defaults;
    DatabaseLimits limits;
    limits.timeoutSeconds = storedWhole(store, kTimeoutValue, DatabaseLimits::kMinTimeout,
                                        DatabaseLimits::kMaxTimeout, defaults.timeoutSeconds);
    limits.rowBound = storedWhole(store, kRowBoundValue, DatabaseLimits::kMinRowBound,
                                  DatabaseLimits::kMaxRowBound, defaults.rowBound);
    return limits;
}

void writeDatabaseLimits(const DatabaseLimits& limits, SettingsStore& store) {
    store.setValue(kTimeoutValue, std::to_string(limits.timeoutSeconds));
    store.setValue(kRowBoundValue, std::to_string(limits.rowBound));
}

}  // namespace velkora
