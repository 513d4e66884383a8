#pragma once
#include <stdexcept>
#include <string>

namespace Toolkit {

// A data file that could not be written, read or understood; the text names the file and the fault.
class DataError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Save was given no record.
class NullDataError : public std::invalid_argument {
public:
    NullDataError() : std::invalid_argument("Data cannot be null") {}
};

} // namespace Toolkit
