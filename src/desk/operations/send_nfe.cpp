/*
 * Turns an order into a note, sends it and does the bookkeeping. The component's note list is the
 * shared state: the build leaves one note in it, the bookkeeping reads that note at index 0, and
 * the issue empties the list at the end. The issue separates failures before the authorisation,
 * which are raised to the caller, from those after it, which must not stop the note from being
 * recorded.
 */
#include "desk/operations/send_nfe.h"

#include "desk/data/emitters.h"
#include "desk/data/host_settings.h"
#include "desk/data/nfe_record.h"
#include "desk/rules/nfe_builder.h"
#include "desk/ui/exception_handler.h"
#include "desk/ui/messages.h"
#include "desk/ui/service_call.h"

#include <fmt/format.h>

namespace emissor::desk {
namespace {

IssueContext ContextOf(const sefaz::TNFeComponent& component) {
    const sefaz::TDANFEPrinter* printer = component.DANFE();
    // A component without a printer counts as not portrait.
    return {.now = component.World().clock(),
            .portrait = printer && printer->TipoDANFE == core::tiRetrato,
            .hostVersion = FileVersionText(),
            .origin2EmitterCNPJs = ReadOrigin2EmitterCNPJs()};
}

std::string ErrorText(const std::exception& error) {
    return error.what();
}

} // namespace

bool BuildNFeFromOrder(sefaz::TNFeComponent& component, const OrderNote& note, QWidget* parent) {
    // A closed list of emitters is treated like one without the name, so Find runs only on an open
    // one.
    const auto position = note.emitters.IsOpen() ? note.emitters.Find("RAZAO", note.legalName) : std::nullopt;
    if (!position) {
        ui::ShowInformation(parent, "Emitente não encontrado");
        return false;
    }
    // Emptied first so that the new note is the one at index 0, where FinishAuthorisedNFe looks
    // for it.
    component.NotasFiscais.clear();
    core::TNFe& nfe = component.NotasFiscais.NewItem().NFe;
    const Parties parties{note.emitters.RowAt(*position), note.order.Current()};
    FillNFeFromOrder(nfe, parties, note.items, note.choices, ContextOf(component));
    return component.SendBatchNumber(0, false);
}

bool FinishAuthorisedNFe(sefaz::TNFeComponent& component, const AuthorisedNFe& note, QWidget* parent) {
    const sefaz::NotaFiscal& issued = component.NotasFiscais.ItemAt(0);
    const core::TNFe& nfe = issued.NFe;
    const std::string key = issued.Key();
    bool whole = true;
    // Called from each catch below: it shows the failure and clears the result, and control then
    // goes on to the next step.
    const auto tell = [&](std::string_view what, const std::exception& error) {
        whole = false;
        ui::ShowError(parent, fmt::format("A NF-e {} foi autorizada, chave {}, mas {}:\n{}", nfe.Ide.nNF, key, what,
                                          ErrorText(error)));
    };

    try {
        RecordIssuedNFe(note.database, nfe, {.legalName = note.legalName});
    } catch (const std::exception& error) {
        tell("não foi registrada no banco de dados", error);
    }
    try {
        StoreIssuedNumber(note.database, note.legalName, nfe.Ide.nNF, note.order);
    } catch (const std::exception& error) {
        tell("o número da última NF-e emitida não foi atualizado", error);
    }
    try {
        component.NotasFiscais.PrintConfirmed();
    } catch (const std::exception& error) {
        tell("o DANFE não pôde ser impresso", error);
    }
    return whole;
}

bool IssueOrderNFe(sefaz::TNFeComponent& component, const OrderNote& note, const AuthorisedNFe& bookkeeping,
                   QWidget* window, QWidget* parent) {
    std::exception_ptr failure;
    bool sent = false;
    try {
        // The scope ends with the try block, so the window takes input again before the
        // bookkeeping shows its own messages.
        const ui::ServiceCallScope call(window);
        sent = BuildNFeFromOrder(component, note, parent);
    } catch (...) {
        failure = std::current_exception();
    }
    // A send that raised leaves `sent` false although the note may already be confirmed, so the
    // component is asked too. Without this an authorised note would go unrecorded.
    const bool authorised = sent || component.NotasFiscais.AnyConfirmed();
    if (authorised)
        FinishAuthorisedNFe(component, bookkeeping, parent);
    // Must follow the bookkeeping, which reads the note, and precede the rethrow, so that the
    // component is left empty on that path as well.
    component.NotasFiscais.clear();
    if (failure && !authorised)
        std::rethrow_exception(failure);
    if (failure)
        ui::HandleAppException(failure);
    else if (!sent)
        ui::ShowError(parent, "Erro no envio da NF-e");
    return authorised;
}

} // namespace emissor::desk
