// Sets up Firebird's embedded engine for a user without privileges, and for files that several processes share.
#pragma once

#include <string>
#include <string_view>

namespace emissor::sandbox {

/// Must run before the process first uses Firebird; every function of this folder sees to that. The set-up is in the
/// environment, so a host started afterwards shares it, and it lasts until this process ends.
void PrepareFirebird();

/// Fills a folder that the variable FIREBIRD can name, with these lines in its firebird.conf.
void MakeFirebirdRoot(const std::string& folder, std::string_view configuration);

} // namespace emissor::sandbox
