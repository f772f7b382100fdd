/*
 * Keeps a list of paths in numbered settings: reading stops at the first gap, while writing fills
 * every slot, blanking the spare ones so that a shortened list leaves no old paths behind.
 */
#include "settings/recent_files.h"

#include <algorithm>

namespace velkora {

namespace {

std::string valueName(std::size_t index) { return "RecentFile" + std::to_string(index + 1); }

}  // namespace

RecentFiles RecentFiles::read(const SettingsStore& store) {
    RecentFiles recent;
    for (std::size_t i = 0; i < kLimit; ++i) {
        const auto path = store.value(valueName(i));
        if (!path || path->empty()) break;
        // A repeated path keeps its first, newer place.
        if (std::find(recent.paths_.begin(), recent.paths_.end(), *path) == recent.paths_.end())
            recent.paths_.push_back(*path);
    }
    return recent;
}

void RecentFiles::write(SettingsStore& store) const {
    for (std::size_t i = 0; i < kLimit; ++i)
        store.setValue(valueName(i), i < paths_.size() ? paths_[i] : std::string());
}

void RecentFiles::add(const std::string& path) {
    // Removed first, so re-adding a path in a full list drops no other.
    remove(path);
    paths_.insert(paths_.begin(), path);
    if (paths_.size() > kLimit) paths_.resize(kLimit);
}

void RecentFiles::remove(const std::string& path) { std::erase(paths_, path); }

}  // namespace velkora
