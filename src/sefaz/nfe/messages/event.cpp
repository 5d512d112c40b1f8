#include "sefaz/nfe/messages/event.h"

#include <algorithm>

namespace emissor::sefaz {

namespace {

struct EventTexts {
    core::TTpEvento type;
    std::string_view description;
    std::string_view caption;
};

constexpr EventTexts kEvents[] = {
    {core::teCCe, "Carta de Correcao", "CARTA DE CORREÇÃO ELETRÔNICA"},
    {core::teCancelamento, "Cancelamento", "CANCELAMENTO DE NF-e"},
    {core::teManifDestConfirmacao, "Confirmacao da Operacao", "CONFIRMAÇÃO DA OPERAÇÃO"},
    {core::teManifDestCiencia, "Ciencia da Operacao", "CIÊNCIA DA OPERAÇÃO"},
    {core::teManifDestDesconhecimento, "Desconhecimento da Operacao", "DESCONHECIMENTO DA OPERAÇÃO"},
    {core::teManifDestOperNaoRealizada, "Operação nao Realizada", "OPERAÇÃO NÃO REALIZADA"},
    {core::teEPECNFe, "EPEC", "EPEC"},
};

constexpr std::string_view kConditionsOfUse =
    "A Carta de Correcao e disciplinada pelo paragrafo 1o-A do art. 7o do Convenio S/N, de 15 de dezembro de 1970 e "
    "pode ser utilizada para regularizacao de erro ocorrido na emissao de documento fiscal, desde que o erro nao "
    "esteja relacionado com: I - as variaveis que determinam o valor do imposto tais como: base de calculo, "
    "aliquota, diferenca de preco, quantidade, valor da operacao ou da prestacao; II - a correcao de dados "
    "cadastrais que implique mudanca do remetente ou do destinatario; III - a data de emissao ou de saida.";

const EventTexts* TextsOf(core::TTpEvento type) {
    const auto found = std::ranges::find(kEvents, type, &EventTexts::type);
    return found == std::end(kEvents) ? nullptr : found;
}

} // namespace

void TDetEvento::SetxCondUso(std::string value) {
    xCondUso_ = value.empty() ? std::string(kConditionsOfUse) : std::move(value);
}

int TInfEvento::OrgaoCode() const {
    const int code = cOrgao != 0 ? cOrgao : static_cast<int>(platform::ParseInteger(chNFe.substr(0, 2)).value_or(0));
    if (code == 0)
        throw EventoException("Campo cOrgao não informado");
    return code;
}

std::string TInfEvento::EventCode() const {
    if (TextsOf(tpEvento))
        return core::TpEventoToCode(tpEvento);
    if (CodeAsRead.empty())
        throw EventoException("Tipo do Evento não Implementado!");
    return CodeAsRead;
}

std::string TInfEvento::EventDescription() const {
    if (const EventTexts* texts = TextsOf(tpEvento))
        return std::string(texts->description);
    if (CodeAsRead.empty())
        throw EventoException("Descrição do Evento não Implementado!");
    return detEvento.descEvento;
}

std::string TInfEvento::EventCaption(core::TTpEvento type) {
    const EventTexts* texts = TextsOf(type);
    return std::string(texts ? texts->caption : "Não Definido");
}

} // namespace emissor::sefaz
