// The ICMS bases of an interstate note at 12 % and at 4 %, whole and split into tyres and inner tubes and other
// parts, which the interstate tax guide (GNRE) asks for.
#pragma once

#include "core/currency.h"
#include "core/nfe/nfe.h"

namespace emissor::desk {

struct GnreColumn {
    core::Currency total, tyresAndTubes, parts;
};

struct GnreBases {
    GnreColumn at12, at4;
};

/// Items at any other rate count nowhere.
GnreBases SumGnreBases(const core::TNFe& nfe);

} // namespace emissor::desk
