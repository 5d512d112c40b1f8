// The plug-in, loaded as the host loads it: by dlopen, reaching its six exports by name.
#pragma once

#include "desk/host/exports.h"

#include <memory>
#include <string>

namespace emissor::sandbox {

class Plugin {
public:
    /// Raises when the file cannot be loaded or lacks an export.
    explicit Plugin(const std::string& file);

    decltype(&::CallProc) CallProc = nullptr;
    decltype(&::NewPosition) NewPosition = nullptr;
    decltype(&::SelectIcon) SelectIcon = nullptr;
    decltype(&::CategoryIcon) CategoryIcon = nullptr;

    /// In UTF-8. The wide texts that the plug-in allocates are freed here.
    std::string Description() const;
    std::string Category() const;

private:
    std::string Text(decltype(&::Description) function) const;

    std::unique_ptr<void, int (*)(void*)> module_;
    decltype(&::Description) description_ = nullptr;
    decltype(&::Category) category_ = nullptr;
};

} // namespace emissor::sandbox
