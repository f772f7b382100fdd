#pragma once

#include <stdexcept>
#include <string>

namespace velkora {

// A failure to read a data base or project file. The message is meant for the user and names
// the file and the problem.
class LoadError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A failure the user caused with the data in hand (a column without numbers, a cell that is
// not a number). The message is meant for the user.
class DataError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace velkora
