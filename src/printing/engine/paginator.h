// Runs a template over its data: sets the bands on pages, and starts a new page whenever one is full.
#pragma once

#include "printing/engine/composer.h"

#include <functional>
#include <vector>

namespace emissor::printing {

/// The pages of every layout whose condition holds. `onPage` is told of each page begun.
std::vector<Page> Paginate(const Template& layouts, Scope& scope, Composer& composer,
                           const std::function<void()>& onPage);

} // namespace emissor::printing
