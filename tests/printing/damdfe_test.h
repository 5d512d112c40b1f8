// A DAMDFE printer with the project's templates, linked to an MDF-e component, and an authorised manifest to print.
#pragma once

#include "mdfe/component.h"
#include "mdfe/fixture/sample_manifest.h"
#include "paper_test.h"
#include "printing/damdfe/damdfe_report_printer.h"

namespace emissor::test {

class DamdfeTest : public PaperTest {
protected:
    DamdfeTest();

    /// In production, with its key and a protocol.
    static mdfe::TMDFe AuthorisedManifest(const ManifestOptions& options = {});
    static std::string KeyOf(const mdfe::TMDFe& manifest) { return manifest.infMDFe.Id.substr(4); }

    /// The DAMDFE of `manifest_` as a PDF.
    Pdf Damdfe();
    /// Of the type, for `manifest_`, as the authority has registered it.
    mdfe::TInfEventoCollectionItem& AddEvent(core::TTpEvento type);

    mdfe::TMDFeComponent component_;
    printing::TDAMDFEReportPrinter printer_;
    mdfe::TMDFe manifest_ = AuthorisedManifest();
};

} // namespace emissor::test
