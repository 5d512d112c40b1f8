#include "desk/operations/import_mdfe.h"

#include "desk/data/emitters.h"
#include "desk/operations/mdfe_component_setup.h"
#include "desk/operations/mdfe_record.h"
#include "desk/rules/text.h"
#include "desk/ui/messages.h"
#include "mdfe/exception.h"

#include <fmt/format.h>

namespace emissor::desk {

void ImportMDFeFromXml(const MDFeDesk& desk, const std::string& file) {
    desk.printer.SetMDFeComponent(&desk.component);
    desk.component.SetDAMDFe(&desk.printer);
    // The situation is asked where the firm's settings say now.
    ConfigureMDFeComponent(desk.component, desk.database, desk.legalName, desk.parent);
    try {
        desk.component.Manifestos.clear();
        if (!desk.component.Manifestos.AddFromXmlFile(file, true) || desk.component.Manifestos.empty())
            throw std::runtime_error("O arquivo não contém um MDF-e");
        // Only the first would be recorded, and the others read by nobody.
        if (const int count = desk.component.Manifestos.Count(); count > 1)
            throw mdfe::EMDFeException(
                fmt::format("O arquivo traz {} MDF-e; cada manifesto é importado de um arquivo só seu.", count));
        // Judged before the authority hears of it: another firm's manifest, or one that is not what it claims, is no
        // record of this firm's.
        const mdfe::Manifesto& manifest = desk.component.Manifestos.ItemAt(0);
        const std::string firm = DigitsOnly(EmitterCNPJ(desk.database, desk.legalName));
        if (DigitsOnly(manifest.MDFe.emit.CNPJ) != firm)
            throw mdfe::EMDFeException(fmt::format("O MDF-e {} é do emitente de CNPJ {}, não da empresa selecionada.",
                                                   manifest.Key(), manifest.MDFe.emit.CNPJ));
        manifest.CheckAuthenticity();
        RecordConfirmedMDFe(desk.database, desk.component);
    } catch (const std::exception& error) {
        ui::ShowError(desk.parent, std::string("Erro:") + error.what() + "\r" + file);
    }
    if (desk.requery)
        desk.requery();
}

} // namespace emissor::desk
