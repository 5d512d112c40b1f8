// Catches an exception so that its text can be compared.
#pragma once

#include <stdexcept>
#include <string>

namespace emissor::test {

/// The message of the exception that the action raises. One of another class fails the test.
template <typename Exception = std::runtime_error>
std::string Raised(const auto& action) {
    try {
        action();
    } catch (const Exception& error) {
        return error.what();
    }
    return "nothing was raised";
}

} // namespace emissor::test
