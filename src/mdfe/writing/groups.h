// The writers of the groups inside infMDFe.
#pragma once

#include "core/nfe/writing/output.h"
#include "mdfe/mdfe.h"

namespace emissor::mdfe::writing {

using core::writing::kOptional;
using core::writing::kRequired;
using core::writing::Output;

/// The manifest's model as a number. Raises core::EConvertError for a text that is none, or too large for one.
int ModelNumber(const std::string& model);

void WriteIde(Output& out, const TMDFe& mdfe);
void WriteEmit(Output& out, const Temit& emit);
/// Holds only the group of the manifest's modal.
void WriteInfModal(Output& out, const TMDFe& mdfe, TMDFeVersao version);
void WriteInfDoc(Output& out, const TMDFe& mdfe);
void WriteTot(Output& out, const Ttot& tot);
void WriteClosingGroups(Output& out, const TMDFe& mdfe);

/// The alert of a repeated group that has more items than the layout allows.
void Limit(Output& out, std::string_view id, std::string_view tag, std::size_t count, int limit,
           std::string_view description = {});
/// A key that must be that of some document of the national layout.
void WriteKey(Output& out, std::string_view id, std::string_view tag, std::string_view key,
              std::string_view description = {});

} // namespace emissor::mdfe::writing
