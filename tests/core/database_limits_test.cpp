// The limits of reads from a database in the settings store: written and read back, and any
// stored text that is not a whole number in range read as the default.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "settings/database_limits.h"

namespace {

class MapStore : public velkora::SettingsStore {
  public:
    std::map<std::string, std::string> values;
    std::optional<std::string> value(std::string_view name) const override {
        const auto found = values.find(std::string(name));
        if (found == values.end()) return {};
        return found->second;
    }
    void setValue(std::string_view name, const std::string& text) override {
        values[std::string(name)] = text;
    }
};

}  // namespace

TEST(DatabaseLimits, WrittenAndReadBackOrTheDefaults) {
    MapStore store;
    EXPECT_EQ(velkora::readDatabaseLimits(store), velkora::DatabaseLimits{});
    EXPECT_EQ(velkora::DatabaseLimits{}.timeoutSeconds, 60);
    EXPECT_EQ(velkora::DatabaseLimits{}.rowBound, 2'000'000);
    velkora::writeDatabaseLimits({5, 1000}, store);
    EXPECT_EQ(store.values["DatabaseTimeout"], "5");
    EXPECT_EQ(store.values["DatabaseRowBound"], "1000");
    EXPECT_EQ(velkora::readDatabaseLimits(store), (velkora::DatabaseLimits{5, 1000}));

    const struct {
        const char* timeout;
        const char* bound;
        velkora::DatabaseLimits read;
    } cases[] = {
        {"86400", "50000000", {86'400, 50'000'000}},  // the largest
        {"0", "999", {60, 2'000'000}},                // below the least
        {"86401", "50000001", {60, 2'000'000}},       // above the largest
        {"", "2e6", {60, 2'000'000}},
        {"30 s", " 5000", {60, 2'000'000}},
        {"-5", "99999999999", {60, 2'000'000}},
    };
    for (const auto& c : cases) {
        store.values = {{"DatabaseTimeout", c.timeout}, {"DatabaseRowBound", c.bound}};
        EXPECT_EQ(velkora::readDatabaseLimits(store), c.read) << c.timeout << " " << c.bound;
    }
}
