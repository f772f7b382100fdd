// Runs the reading of a file on a thread of its own while the window's events go on: the
// window paints and resizes, and after half a second a progress bar with "Cancel" shows in its
// status bar. Until the reading ends, the window takes no other input (clicks, keys, shortcuts,
// drops, closing): what it shows is changed only once the file has been read whole.
#pragma once

#include <QString>
#include <functional>
#include <optional>

#include "data/read_progress.h"

class QMainWindow;

namespace velkora::gui {

// The time a reading takes before its progress shows.
inline constexpr int kProgressDelayMs = 500;

// Runs read beside the window's events and returns when it has ended. An exception of read
// comes out here; Cancel makes it throw ReadCancelled. cancelText is the button's caption.
void runReadingBeside(QMainWindow& window, const QString& cancelText,
                      const std::function<void()>& read);

// The same for a reading that returns its result.
template <typename Result>
Result readBeside(QMainWindow& window, const QString& cancelText,
                  const std::function<Result()>& read) {
    std::optional<Result> result;
    runReadingBeside(window, cancelText, [&] { result.emplace(read()); });
    return std::move(*result);
}

}  // namespace velkora::gui
