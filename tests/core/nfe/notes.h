// Notes that between them hold every group of the layout, and short ways to look at what the writer made of a note.
#pragma once

#include "core/nfe/nfe_writer.h"
#include "fixtures/sample_note.h"

#include <string>
#include <vector>

namespace emissor::test {

inline const std::string kOtherKey = "35150511444777000161550010000000771000000774";

inline core::Currency Money(double amount) {
    return core::Currency::FromDouble(amount);
}

/// Every field has a value of its own, and no value turns the group into ICMSPart or ICMSST.
core::TICMS FullICMS(core::TCSTIcms situation);
/// Each is filled for layout 3.10, whatever layout is asked for.
std::vector<core::TNFe> NotesWithEveryGroup(double layout);

struct Written {
    std::string xml;
    std::vector<std::string> alerts;

    /// The content of the first such element as "tag=value tag=value group(tag=value)".
    std::string Group(std::string_view name) const;
    int Count(std::string_view name) const;
};

/// Writes on the day of issue, with alerts as "id/tag: message".
Written Write(core::TNFe& note, const core::TNFeWOpcoes& options = {});

} // namespace emissor::test
