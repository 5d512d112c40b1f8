// The functions that the running executable exports. Inside the plug-in, that is the host.
#pragma once

#include <memory>

namespace emissor::platform {

/// Holds a reference to the executable's module for as long as it lives.
class ExecutableModule {
public:
    ExecutableModule();

    /// Null when the module or the export is missing.
    void* Find(const char* name) const;

private:
    std::unique_ptr<void, int (*)(void*)> module_;
};

} // namespace emissor::platform
