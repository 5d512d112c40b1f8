#include "platform/executable_module.h"

#include <dlfcn.h>

namespace emissor::platform {

ExecutableModule::ExecutableModule() : module_(dlopen(nullptr, RTLD_LAZY), dlclose) {}

void* ExecutableModule::Find(const char* name) const {
    return module_ ? dlsym(module_.get(), name) : nullptr;
}

} // namespace emissor::platform
