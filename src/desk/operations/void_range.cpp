#include "desk/operations/void_range.h"

#include "desk/rules/text.h"
#include "desk/ui/messages.h"

#include <array>

namespace emissor::desk {

void VoidNFeRange(const NFeDesk& desk, const Row& emitter) {
    LinkPrinter(desk);
    constexpr std::array<const char*, 6> kPrompts = {"Ano",          "Modelo",       "Serie", "Número Inicial",
                                                     "Número Final", "Justificativa"};
    std::array<std::string, 6> typed;
    for (std::size_t i = 0; i < kPrompts.size(); ++i)
        if (!ui::AskText(desk.parent, "WebServices Inutilização ", kPrompts[i], typed[i],
                         i + 1 == kPrompts.size() ? ui::kJustificationLength : 0))
            return;
    const int year = TypedInteger(typed[0]);
    const int model = TypedInteger(typed[1]);
    const int series = TypedInteger(typed[2]);
    const int first = TypedInteger(typed[3]);
    const int last = TypedInteger(typed[4]);

    sefaz::TWebServices& services = desk.component.WebServices;
    DuringCall(desk.parent, [&] {
        services.VoidNumberRange(DigitsOnly(emitter.AsString("CNPJ")), typed[5], year, model, series, first, last);
    });
    ui::ShowInformation(desk.parent, services.Inutilizacao.ResultMessage);
}

} // namespace emissor::desk
