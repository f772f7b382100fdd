// Graph_making's work: a project's graphs rebuilt as "Open project" rebuilds them, in a main
// window that is laid out but never shown on a screen, and written as pictures named as
// "Save to file" names them.
#pragma once

#include <QStringList>
#include <stdexcept>

#include "graph_making/request.h"

namespace velkora {

// The project could not be rebuilt whole: a group names a column without a number. The
// message is the one the program shows in its box.
class RebuildError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// Writes the pictures of the request's project and returns their files, in the order of
// kGraphMakingCharts. Throws LoadError for a project that cannot be read, RebuildError, and
// std::runtime_error for a picture that cannot be written.
QStringList makeGraphPictures(const GraphMakingRequest& request);

}  // namespace velkora
