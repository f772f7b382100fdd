// Whether asking the system for huge pages pays.
#pragma once

#include <cstddef>
#include <string>

namespace velkora {

// The 2 MiB pages the system has free at once, without compacting its memory (0 where it does
// not say): those that the free blocks of the kernel's buddy allocator listed in buddyInfo (the
// text of /proc/buddyinfo) hold.
std::size_t freeHugePages();
std::size_t hugePagesIn(const std::string& buddyInfo);

}  // namespace velkora
