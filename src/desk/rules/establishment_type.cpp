/*
 * Sorts activity texts by looking for word stems in lower case, trying the secondary activities
 * only when the main one gives "OUTRO".
 */
#include "desk/rules/establishment_type.h"

#include "platform/text.h"

namespace emissor::desk {
namespace {

std::string TypeOf(const std::string& activity) {
    const std::string lower = platform::ToLower(activity);
    std::string type = "OUTRO";
    // The stem matches both "atacado" and "atacadista". The retail test must stay after this one,
    // since it overwrites the result when a text mentions both.
    if (platform::Contains(lower, "atacad"))
        type = "ATACADISTA";
    if (platform::Contains(lower, "varej"))
        type = "VAREJISTA";
    return type;
}

} // namespace

std::string EstablishmentType(const std::string& mainActivity, const std::string& secondaryActivities) {
    const std::string type = TypeOf(mainActivity);
    return type != "OUTRO" ? type : TypeOf(secondaryActivities);
}

} // namespace emissor::desk
