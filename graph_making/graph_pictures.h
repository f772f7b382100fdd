// Graph_making's work: a project's graphs rebuilt as "Open project" rebuilds them, in a main
// window that is laid out but never shown on a screen, and written as pictures named as
// "Save to file" names them. The project is read on its own thread while the window is made.
#pragma once

#include <QStringList>
#include <stdexcept>

#include "graph_making/request.h"
#include "project/project_file.h"

class TForm1;

namespace velkora {

// The project could not be rebuilt whole: a group names a column without a number. The
// message is the one the program shows in its box.
class RebuildError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// The request's project read and checked whole (on any thread), its old texts decoded as the
// user's settings say. Throws LoadError.
ProjectFile readGraphProject(const GraphMakingRequest& request);

// Rebuilds the project in form (a main window never shown before, which stays hidden), writes
// its pictures and returns their files, in the order of kGraphMakingCharts. Throws
// RebuildError, and std::runtime_error for a picture that cannot be written.
QStringList makeGraphPictures(TForm1& form, const GraphMakingRequest& request, ProjectFile project);

}  // namespace velkora
