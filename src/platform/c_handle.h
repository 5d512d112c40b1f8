// Ownership of the handles that C libraries give out.
#pragma once

#include <memory>

namespace emissor::platform {

template <auto Release>
struct Releaser {
    template <typename T>
    void operator()(T* handle) const {
        Release(handle);
    }
};

/// As in `CHandle<X509, X509_free>`.
template <typename T, auto Release>
using CHandle = std::unique_ptr<T, Releaser<Release>>;

} // namespace emissor::platform
