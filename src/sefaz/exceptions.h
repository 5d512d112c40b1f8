// The NF-e side's exception, and how code that also serves the MDF-e raises the exception of the side that calls it.
#pragma once

#include <exception>
#include <stdexcept>
#include <string>

namespace emissor::sefaz {

struct ENFeException : std::runtime_error {
    using std::runtime_error::runtime_error;
};

/// `raise("text")` throws the exception class that this value was made for.
struct Raiser {
    std::exception_ptr (*make)(const std::string& message);

    [[noreturn]] void operator()(const std::string& message) const { std::rethrow_exception(make(message)); }
};

template <typename Exception>
inline constexpr Raiser Raise{[](const std::string& message) { return std::make_exception_ptr(Exception(message)); }};

} // namespace emissor::sefaz
