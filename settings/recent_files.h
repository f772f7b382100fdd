// The list of the data bases and projects opened last, newest first, kept in the settings store
// as RecentFile1 ... RecentFile10.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "settings/options_settings.h"

namespace velkora {

class RecentFiles {
  public:
    static constexpr std::size_t kLimit = 10;

    // The stored list: RecentFile1, RecentFile2, ... up to the first that is missing or empty.
    static RecentFiles read(const SettingsStore& store);
    // Stores all ten values, empty ones after the last path.
    void write(SettingsStore& store) const;

    const std::vector<std::string>& paths() const { return paths_; }
    // Puts path first; an earlier entry of it goes, and the oldest beyond the limit.
    void add(const std::string& path);
    void remove(const std::string& path);
    void clear() { paths_.clear(); }

  private:
    std::vector<std::string> paths_;
};

}  // namespace velkora
