// An authority's answer as a stranger on the wire may send it. The first byte picks the service whose reader gets the
// rest, which goes the way of a real answer: decoded, its DOCTYPE refused, its result cut out of the envelope.
#include "answer_kinds.h"
#include "mdfe/messages/service_messages.h"
#include "platform/encoding.h"
#include "sefaz/frame/soap.h"
#include "sefaz/nfe/messages/addressed.h"
#include "sefaz/nfe/messages/batch.h"
#include "sefaz/nfe/messages/distribution.h"
#include "sefaz/nfe/messages/download.h"
#include "sefaz/nfe/messages/situation.h"
#include "sefaz/nfe/messages/status.h"
#include "sefaz/nfe/messages/voiding.h"
#include "sefaz/xml_cut.h"

#include <cstddef>
#include <cstdint>
#include <string>

using namespace emissor;

namespace {

struct Service {
    std::string_view result; ///< the element of the SOAP body that holds the answer
    void (*read)(std::string text);
};

/// ParseXml says false for an answer that cannot be read; nothing may escape it.
template <typename Reader>
void Read(std::string text) {
    sefaz::ReadAnswer<Reader>(std::move(text));
}

void NFeProtocols(std::string text) {
    sefaz::ReadProtocols(text, sefaz::kNFeFamily);
}

void MDFeProtocols(std::string text) {
    sefaz::ReadProtocols(text, mdfe::kMDFeFamily);
}

/// In the order of AnswerKind.
constexpr Service kServices[] = {
    {"nfeStatusServicoNF2Result", Read<sefaz::TRetConsStatServ>},
    {"nfeAutorizacaoLoteResult", Read<sefaz::TretEnvNFe>},
    {"nfeRetAutorizacaoResult", Read<sefaz::TRetConsReciNFe>},
    {"NfeConsultaNF2Result", Read<sefaz::TRetConsSitNFe>},
    {"nfeInutilizacaoNF2Result", Read<sefaz::TRetInutNFe>},
    {"nfeRecepcaoEventoResult", Read<sefaz::TRetEventoNFe>},
    {"nfeConsultaNFDestResult", Read<sefaz::TRetConsNFeDest>},
    {"nfeDownloadNFResult", Read<sefaz::TRetDownloadNFe>},
    {"nfeDistDFeInteresseResult", Read<sefaz::TRetDistDFeInt>},
    {"nfeRetAutorizacaoResult", NFeProtocols},
    {"mdfeStatusServicoMDFResult", Read<mdfe::TRetConsStatServ>},
    {"mdfeRecepcaoLoteResult", Read<mdfe::TretEnvMDFe>},
    {"mdfeRetRecepcaoResult", Read<mdfe::TRetConsReciMDFe>},
    {"mdfeConsultaMDFResult", Read<mdfe::TRetConsSitMDFe>},
    {"mdfeRecepcaoEventoResult", Read<mdfe::TRetEventoMDFe>},
    {"mdfeConsNaoEncResult", Read<mdfe::TRetConsMDFeNaoEnc>},
    {"mdfeRetRecepcaoResult", MDFeProtocols},
};
static_assert(std::size(kServices) == static_cast<std::size_t>(fuzz::AnswerKind::Count));

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    const Service& service = kServices[data[0] % std::size(kServices)];
    const std::string answer =
        platform::DecodeStoredText(std::string_view(reinterpret_cast<const char*>(data) + 1, size - 1));
    if (sefaz::HasDoctype(answer))
        return 0; // refused before anything reads it
    sefaz::SoapFailure(answer);
    const std::string result = sefaz::ResultContent(answer, {service.result});
    if (!sefaz::HasDoctype(result))
        service.read(result);
    // Some authorities answer without an envelope, and stored answers are read again bare.
    service.read(answer);
    return 0;
}
