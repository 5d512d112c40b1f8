/*
 * Issues a complementary note from the stored XML of the note selected in the list. The desk's
 * component is set up first, since its save folder tells where the original lies; the same
 * component then reads the original and sends the new note. The order made from the original goes
 * through the same sending as an ordinary order.
 */
#include "desk/operations/issue_complementary_nfe.h"

#include "desk/data/emitters.h"
#include "desk/operations/component_setup.h"
#include "desk/operations/send_nfe.h"
#include "desk/rules/complementary_note.h"
#include "desk/rules/text.h"
#include "desk/ui/messages.h"
#include "platform/files.h"
#include "platform/text.h"

#include <QWidget>

#include <fmt/format.h>

namespace emissor::desk {
namespace {

/// The stored document of the note; empty when it is not there. Only a key of digits may name a file.
std::string StoredFile(const sefaz::TNFeComponent& component, const std::string& key) {
    // A key such as "12/34" loses its slash in DigitsOnly, no longer equals itself and is refused,
    // so it cannot lead to another folder.
    if (key.size() != 44 || DigitsOnly(key) != key)
        return {};
    const std::string file = component.Configuracoes.Geral.GetPathSalvar() + key + "-NFe.xml";
    return platform::FileExists(file) ? file : std::string();
}

core::TNFe ReadOriginal(sefaz::TNFeComponent& component, const std::string& file) {
    component.NotasFiscais.clear();
    component.NotasFiscais.AddFromXmlFile(file, true);
    // Copied out before the list is cleared, because the item belongs to the list. Clearing also
    // keeps the original out of what the component sends next.
    core::TNFe original = component.NotasFiscais.ItemAt(0).NFe;
    component.NotasFiscais.clear();
    return original;
}

// Zero means the user gave up. It cannot be confused with a typed number, since zero and below
// raise, as does 3000000000, which does not fit an int.
int AskedNumber(QWidget* parent, int proposed) {
    std::string typed = std::to_string(proposed);
    if (!ui::AskText(parent, "NF-e", "Número:", typed))
        return 0;
    const auto number = platform::ParseInteger(platform::Trim(typed));
    if (!number || *number <= 0 || !std::in_range<int>(*number))
        throw EOrderError(fmt::format("'{}' não é um número de NF-e válido", typed));
    return static_cast<int>(*number);
}

} // namespace

void IssueComplementaryNFe(const ComplementaryNFeParameters& p) {
    sefaz::TNFeComponent& component = p.deskComponent;
    ConfigureNFeComponent(component, p.mainDatabase, p.legalName, p.parent ? p.parent->window() : nullptr);
    p.printer.SetNFeComponent(&component);

    const Row issued = p.issuedNotes.Current();
    const std::string file = StoredFile(component, issued.AsString("CHAVE"));
    if (file.empty())
        return ui::ShowInformation(p.parent, "Arquivo não encontrado");
    ComplementaryOrder made = MakeComplementaryOrder(ReadOriginal(component, file), issued, component.World().clock());

    made.choices.number = AskedNumber(p.parent, NextNFeNumber(p.mainDatabase, p.legalName));
    if (made.choices.number == 0)
        return;
    made.choices.emitterCAT = EmitenteCAT();

    // The firm as its row stands now, as the component was just set up from it.
    const DataSet emitter = QueryEmitter(p.mainDatabase, p.legalName);
    const OrderNote note{made.order, made.items, emitter, p.legalName, made.choices};
    QWidget* desk = p.parent ? p.parent->window() : nullptr;
    // There is no order number to pass for this note, hence the nullopt; the reminder appears only
    // when the sending answers true.
    if (IssueOrderNFe(component, note, {p.mainDatabase, p.legalName, std::nullopt}, desk, p.parent))
        ui::ShowInformation(
            p.parent, "LEMBRETE: Se essa nf-e somada a outras fazem parte de um \rcarregamento que deverá ser entregue "
                      "pela Empresa. Emita o MDF-e");
}

} // namespace emissor::desk
