#include "desk/data/selection_list.h"

#include "desk/data/constants.h"
#include "desk/data/statement.h"
#include "desk/rules/text.h"
#include "platform/encoding.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/text.h"

#include <fmt/format.h>

#include <algorithm>

namespace emissor::desk {
namespace {

using namespace UKVTConsts;

/// One entry's clause. A, C and D stand quoted; B and "plainC" as numbers; "tailA" is a pattern for texts ending in A.
struct Clause {
    std::string_view kind;
    std::string_view pattern;
};

constexpr Clause kClauses[] = {
    {kSelectionReceber, " ((contas_receber.codigo_cliente = {B}) and (contas_receber.documento      = {C}) and "
                        "(contas_receber.coddh          = {A}) and (contas_receber.vencimento     = {D}))"},
    {kSelectionPagar, " ((contas_pagar.codigo_fornecedor = {B}) and (contas_pagar.documento           = {C}) and "
                      "(contas_pagar.coddh               = {A}) and (contas_pagar.vencimento          = {D}))"},
    {kSelectionMovimento, " ((caixaempresarial.cod_fornecedor = {B}) and (caixaempresarial.documento        = {C}) and "
                          "(caixaempresarial.coddh            = {A}) and (caixaempresarial.data             = {D}))"},
    {kSelectionAbertura, " ((lotes_pedidos.num_lote = {B}) and (lotes_pedidos.pedido     = {plainC}))"},
    {kSelectionCaixaEntrada, " ((pedidos_palm.codigo_cliente = {B}) and (pedidos_palm.pedido           = {C}) and "
                             "(pedidos_palm.coddh            = {A}) and (pedidos_palm.data             = {D}))"},
    {kSelectionNFe,
     " ((nfe.numero = {B}) and (nfe.cnpj     = {C}) and (nfe.chave like {tailA}) and (nfe.data_emissao = {D}))"},
};

std::string FileOf(std::string_view kind) {
    return fmt::format("{}{}{}", platform::ExecutableFolder(), kind, kSelectionExtension);
}

std::string EntryOf(const SelectionKey& key) {
    return "[" + PadText(' ', 'D', key.a, 20) + PadText('0', 'A', key.b, 10) + PadText(' ', 'D', key.c, 20) +
           key.date.Format("ddmmyyyy") + "]";
}

// The file can be edited by anyone, and these values enter the statement without quotes.
std::string PlainNumber(const std::string& text) {
    if (text.empty() || DigitsOnly(text) != text)
        throw EDatabaseError(fmt::format("Lista de seleção inválida: '{}' não é um número", text));
    return text;
}

std::string ClauseFor(const Clause& clause, std::string_view entry) {
    const auto part = [&](std::size_t first, std::size_t count) {
        return platform::Trim(platform::SubChars(entry, first, count));
    };
    const std::string a = part(1, 20);
    const std::string c = part(31, 20);
    const std::string date = part(53, 2) + "/" + part(51, 2) + "/" + part(55, 4);
    return fmt::format(fmt::runtime(clause.pattern), fmt::arg("A", QuotedSql(a)), fmt::arg("tailA", QuotedSql("%" + a)),
                       fmt::arg("B", PlainNumber(part(21, 10))), fmt::arg("C", QuotedSql(c)),
                       fmt::arg("plainC", clause.kind == kSelectionAbertura ? PlainNumber(c) : ""),
                       fmt::arg("D", QuotedSql(date)));
}

} // namespace

SelectionKey NFeSelectionKey(const Row& note) {
    return {platform::SubChars(note.AsString("CHAVE"), 24, 20), note.AsString("NUMERO"), note.AsString("CNPJ"),
            DateOf(note, "DATA_EMISSAO")};
}

void SelectionList::LoadSelectionList(std::string_view kind, const Confirm& confirm) {
    ClearSelection();
    if (const std::string file = FileOf(kind); platform::FileExists(file))
        for (const std::string& line : platform::SplitLines(platform::DecodeStoredText(platform::ReadFile(file))))
            if (!line.empty() && index_.insert(line).second)
                entries_.push_back(line);
    if (!entries_.empty() && confirm("Há uma lista selecionada. Deseja limpar?"))
        ClearSelection();
    Save(kind);
}

void SelectionList::Save(std::string_view kind) const {
    std::string text;
    for (const std::string& entry : entries_)
        text += entry + "\r\n";
    platform::WriteFileWhole(FileOf(kind), platform::Utf8ToWindows1252(text));
}

int SelectionList::ToggleSelection(std::string_view kind, const SelectionKey& key, bool save) {
    const std::string entry = EntryOf(key);
    int formerPosition = -1;
    if (index_.erase(entry) > 0) {
        formerPosition = static_cast<int>(std::ranges::find(entries_, entry) - entries_.begin());
        entries_.erase(entries_.begin() + formerPosition);
    } else {
        index_.insert(entry);
        entries_.push_back(entry);
    }
    if (save)
        Save(kind);
    return formerPosition;
}

bool SelectionList::IsSelected(const SelectionKey& key) const {
    return index_.contains(EntryOf(key));
}

void SelectionList::ClearSelection() {
    entries_.clear();
    index_.clear();
}

std::string SelectionList::SelectionCondition(std::string_view kind) const {
    const auto clause = std::ranges::find(kClauses, kind, &Clause::kind);
    if (entries_.empty() || clause == std::end(kClauses))
        return {};
    std::vector<std::string> alternatives;
    for (const std::string& entry : entries_)
        alternatives.push_back(ClauseFor(*clause, entry));
    const std::string condition = platform::Join(alternatives, " or ");
    return kind == kSelectionAbertura ? condition : " and (" + condition + ")";
}

} // namespace emissor::desk
