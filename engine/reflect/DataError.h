#pragma once
#include <stdexcept>
#include <string>

namespace engine {

// A bad data file or value: the message names the file, the object path and the member.
class DataError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace engine
