// The imports that rebuild the desk's records from the stored files, the lookup of a taxpayer and the settings.
#include "sandbox/host/walkthrough.h"

namespace emissor::sandbox {

void Walkthrough::PlanImports() {}

} // namespace emissor::sandbox
