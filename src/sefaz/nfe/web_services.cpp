#include "sefaz/nfe/web_services.h"

#include "core/identifiers.h"
#include "sefaz/nfe/component.h"

namespace emissor::sefaz {

TWebServices::TWebServices(TNFeComponent& component)
    : StatusServico(component), Recepcao(component), RetRecepcao(component), Recibo(component), Consulta(component),
      EnvEvento(component, component.EventoNFe), Inutilizacao(component), ConsNFeDest(component),
      DownloadNFe(component, component.Download.Download), DistribuicaoDFe(component), ConsultaCadastro(component),
      EnvDPEC(component), ConsultaDPEC(component), AdministrarCSCNFCe(component), EnvioWebService(component) {}

bool TWebServices::SendBatch(const std::string& batchId, bool synchronous) {
    Recepcao.BatchId = batchId;
    Recepcao.Synchronous = synchronous;
    Recepcao.RunOrRaise();

    // An authority may answer with a receipt although it was asked to decide at once.
    if (Recepcao.cStat == kBatchReceived) {
        RetRecepcao.ReceiptNumber = platform::Trim(Recepcao.ReceiptNumber);
        RetRecepcao.RunOrRaise();
    }
    return true;
}

} // namespace emissor::sefaz

namespace emissor::sefaz {

void TWebServices::VoidNumberRange(const std::string& cnpj, std::string_view justification, int year, int model,
                                   int series, int first, int last) {
    const std::string digits = core::DFeUtil::DigitsOnly(cnpj);
    if (!core::IsValidCNPJ(digits))
        throw ENFeException("CNPJ: " + digits + ", inválido.");
    Inutilizacao.CNPJ = digits;
    Inutilizacao.modelo = model;
    Inutilizacao.serie = series;
    Inutilizacao.ano = year;
    Inutilizacao.nNFIni = first;
    Inutilizacao.nNFFin = last;
    Inutilizacao.SetxJust(justification);
    Inutilizacao.RunOrRaise();
}

} // namespace emissor::sefaz
