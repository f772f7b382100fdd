// The recent files list: newest first, no path twice, at most ten, kept in the settings store.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "settings/recent_files.h"

namespace {

using Paths = std::vector<std::string>;

// Keeps settings in a map in memory so that the recent files list can be tested without a real
// settings store. The tests fill the public map directly, let RecentFiles write to it or read from
// it, and compare the paths in order. A name that was not set gives no value, which is how a gap
// in the numbered entries shows up.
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

TEST(RecentFiles, NewestFirstWithoutRepeatsAndAtMostTen) {
    velkora::RecentFiles recent;
    // Twelve additions overflow the list by two, so the oldest, /f1 and /f2, drop off the end.
    for (int i = 1; i <= 12; ++i) recent.add("/f" + std::to_string(i));
    EXPECT_EQ(recent.paths(),
              (Paths{"/f12", "/f11", "/f10", "/f9", "/f8", "/f7", "/f6", "/f5", "/f4", "/f3"}));
    recent.add("/f5");  // opened again: to the front, not twice
    EXPECT_EQ(recent.paths().front(), "/f5");
    EXPECT_EQ(recent.paths().size(), 10u);
    EXPECT_EQ(std::count(recent.paths().begin(), recent.paths().end(), "/f5"), 1);
    recent.remove("/f12");
    // Removing a path that is not in the list changes nothing.
    recent.remove("/never");
    EXPECT_EQ(recent.paths(),
              (Paths{"/f5", "/f11", "/f10", "/f9", "/f8", "/f7", "/f6", "/f4", "/f3"}));
    recent.clear();
    EXPECT_TRUE(recent.paths().empty());
}

TEST(RecentFiles, WrittenAndReadBackThroughTheStore) {
    velkora::RecentFiles recent;
    for (const char* path : {"/b/x.vsdb", "/a/проект.vsp", "/c/with, comma.txt"}) recent.add(path);
    MapStore store;
    // Writing three paths must also replace the entries after them, or this old one would come
    // back as a fourth path on the next read.
    store.values["RecentFile4"] = "/stale/from/a/longer/list";
    recent.write(store);
    EXPECT_EQ(store.values.at("RecentFile1"), "/c/with, comma.txt");
    EXPECT_EQ(store.values.at("RecentFile4"), "");
    EXPECT_EQ(store.values.at("RecentFile10"), "");
    EXPECT_EQ(velkora::RecentFiles::read(store).paths(), recent.paths());
}

TEST(RecentFiles, ReadingStopsAtAGapAndSkipsRepeats) {
    MapStore store;
    // The repeated /a is skipped without ending the reading, so /c still follows; the absent
    // RecentFile5 ends it before the sixth entry.
    store.values = {{"RecentFile1", "/a"},
                    {"RecentFile2", "/b"},
                    {"RecentFile3", "/a"},
                    {"RecentFile4", "/c"},
                    {"RecentFile6", "/after-the-gap"}};
    EXPECT_EQ(velkora::RecentFiles::read(store).paths(), (Paths{"/a", "/b", "/c"}));
    EXPECT_TRUE(velkora::RecentFiles::read(MapStore{}).paths().empty());
}

}  // namespace
