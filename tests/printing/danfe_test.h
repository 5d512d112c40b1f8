// A DANFE printer with the project's templates, linked to a component, and an authorised note to print.
#pragma once

#include "fixtures/sample_note.h"
#include "paper_test.h"
#include "printing/danfe/danfe_report_printer.h"
#include "sefaz/nfe/component.h"

namespace emissor::test {

class DanfeTest : public PaperTest {
protected:
    DanfeTest();

    /// In production, with its key and a protocol.
    static core::TNFe AuthorisedNote(const NoteOptions& options = {});
    static std::string KeyOf(const core::TNFe& note) { return note.infNFe.ID.substr(3); }

    /// The DANFE of `note_`, with its items, as a PDF.
    Pdf Danfe();
    /// Of the type, for `note_`, as the authority has registered it.
    sefaz::TInfEventoCollectionItem& AddEvent(core::TTpEvento type);

    sefaz::TNFeComponent component_;
    printing::TDANFEReportPrinter printer_;
    core::TNFe note_ = AuthorisedNote();
};

} // namespace emissor::test
