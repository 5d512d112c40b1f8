/*
 * Loads the plug-in with dlopen, finds its exports by name once, in the constructor, and turns its
 * two wide texts into UTF-8. The function pointers hold only while the Plugin lives, since
 * destroying module_ closes the library.
 */
#include "sandbox/host/plugin.h"

#include <QString>

#include <dlfcn.h>

#include <stdexcept>

namespace emissor::sandbox {
namespace {

template <typename Function>
void Reach(void* module, const char* name, Function& function) {
    function = reinterpret_cast<Function>(dlsym(module, name));
    if (!function)
        throw std::runtime_error(std::string("The plug-in does not export ") + name + ".");
}

} // namespace

// RTLD_NOW makes an unresolved symbol fail here rather than at some later call. When an export is
// missing, module_ is already built, so the exception still closes the library.
Plugin::Plugin(const std::string& file) : module_(dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL), dlclose) {
    if (!module_)
        throw std::runtime_error("The plug-in cannot be loaded: " + std::string(dlerror()));
    Reach(module_.get(), "CallProc", CallProc);
    Reach(module_.get(), "NewPosition", NewPosition);
    Reach(module_.get(), "SelectIcon", SelectIcon);
    Reach(module_.get(), "CategoryIcon", CategoryIcon);
    Reach(module_.get(), "Description", description_);
    Reach(module_.get(), "Category", category_);
}

std::string Plugin::Description() const {
    return Text(description_);
}

std::string Plugin::Category() const {
    return Text(category_);
}

std::string Plugin::Text(decltype(&::Description) function) const {
    char16_t* text = nullptr;
    function(&text);
    std::string utf8 = QString::fromUtf16(text, EmissorWideTextLength(text)).toStdString();
    EmissorFreeWideText(text);
    return utf8;
}

} // namespace emissor::sandbox
