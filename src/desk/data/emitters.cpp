/*
 * Reads and updates the rows of EMITENTE_NFE, where a firm is found by its legal name in RAZAO.
 * The note and manifest numbers work in two steps: a Next function computes a number without
 * reserving it, and the matching Store function records it once it is used. Until then, a second
 * call gives the same number. The writes go through ExecuteTogether, with values passed as
 * parameters.
 */
#include "desk/data/emitters.h"

#include "desk/data/query.h"
#include "desk/rules/text.h"
#include "platform/text.h"

#include <algorithm>

namespace emissor::desk {

DataSet QueryEmitters(TQorIBDatabase& database) {
    return Select(database, {"SELECT * FROM EMITENTE_NFE\nORDER BY RAZAO"});
}

DataSet QueryEmitter(TQorIBDatabase& database, const std::string& legalName) {
    return Select(database, {"SELECT * FROM EMITENTE_NFE WHERE RAZAO =:xRAZAO", {{"xRAZAO", legalName}}});
}

// The legal name goes in unchanged, since the other functions here find the firm by it.
// EmitterNameFromComboText has to agree with the " | " written here.
std::vector<std::string> EmitterComboEntries(const DataSet& emitters) {
    std::vector<std::string> entries;
    for (const Row emitter : emitters)
        entries.push_back(PadText(' ', 'D', emitter.AsString("CD"), 20) + " | " + emitter.AsString("RAZAO"));
    return entries;
}

// Apart from the certificate's serial, every column listed is written each time, so an empty
// member overwrites the stored value. A caller that changes one setting must first fill the others
// from the row.
void StoreEmitterNFeSettings(TQorIBDatabase& database, const std::string& legalName,
                             const EmitterNFeSettings& settings) {
    Statement update{std::string("UPDATE EMITENTE_NFE SET\n") +
                         (settings.certificateSerial ? "CERTIFICADO_SERIE=:xCERTIFICADO_SERIE,\n" : "") +
                         "CERTIFICADO_CAMINHO=:xCERTIFICADO_CAMINHO,\n"
                         "CERTIFICADO_SENHA=:xCERTIFICADO_SENHA,\n"
                         "DANFE_PAGINA=:xDANFE_PAGINA,\n"
                         "FORMA_EMISSAO=:xFORMA_EMISSAO,\n"
                         "LOGOMARCA=:xLOGOMARCA,\n"
                         "SALVAR_RESPOSTA=:xSALVAR_RESPOSTA,\n"
                         "CAMINHO_RESPOSTA=:xCAMINHO_RESPOSTA,\n"
                         "WEBSERVICE_UF=:xWEBSERVICE_UF,\n"
                         "WEBSERVICE_AMBIENTE=:xWEBSERVICE_AMBIENTE,\n"
                         "VISUALIZAR_MSG=:xVISUALIZAR_MSG,\n"
                         "CAT=:xCAT\n"
                         "WHERE RAZAO =:xRAZAO",
                     {{"xCERTIFICADO_CAMINHO", settings.certificatePath},
                      {"xCERTIFICADO_SENHA", settings.certificatePassword},
                      {"xDANFE_PAGINA", settings.danfePage},
                      {"xFORMA_EMISSAO", settings.emissionForm},
                      {"xLOGOMARCA", settings.logo},
                      {"xSALVAR_RESPOSTA", settings.saveAnswers},
                      {"xCAMINHO_RESPOSTA", settings.answersFolder},
                      {"xWEBSERVICE_UF", settings.webServiceState},
                      {"xWEBSERVICE_AMBIENTE", settings.environment},
                      {"xVISUALIZAR_MSG", settings.showMessages},
                      {"xCAT", settings.cat},
                      {"xRAZAO", legalName}}};
    // Added under the same condition as its placeholder, so that the text and the parameters
    // agree. It goes to the front because its placeholder comes first.
    if (settings.certificateSerial)
        update.parameters.insert(update.parameters.begin(), {"xCERTIFICADO_SERIE", *settings.certificateSerial});
    ExecuteTogether(database, {update});
}

std::string EmitterCNPJ(const TQorIBDatabase& database, const std::string& legalName) {
    return SqlStringValue(database, {"select cnpj from emitente_nfe where razao =:xrazao", {{"xrazao", legalName}}});
}

// With 41 stored, the answer is 42, and the row still holds 41.
int NextNFeNumber(const TQorIBDatabase& database, const std::string& legalName) {
    const Statement last{"select numero_nfe as numero from emitente_nfe where razao = :xRAZAO",
                         {{"xRAZAO", legalName}}};
    return static_cast<int>(SqlIntegerValue(database, last) + 1);
}

int NextMDFeNumber(const TQorIBDatabase& database, const std::string& legalName) {
    const Statement last{"select numero_mdfe from emitente_nfe where razao =:xrazao", {{"xrazao", legalName}}};
    return static_cast<int>(SqlIntegerValue(database, last) + 1);
}

// Compares nothing with the stored number, so a lower one also replaces it.
void StoreIssuedMDFeNumber(TQorIBDatabase& database, const std::string& legalName, int number) {
    ExecuteTogether(database, {{"update emitente_nfe set numero_mdfe =:xnumero_mdfe where razao =:xrazao",
                                {{"xnumero_mdfe", std::int64_t{number}}, {"xrazao", legalName}}}});
}

// For " 123 ", the number is "123" and the padded text is "000000000000123". A stored "99" is
// compared as "000000000000099", which sorts lower, so the row takes "123". Unpadded, "99" would
// sort above "123" and block the update. True means that the statement was run, not that the row
// changed: a stored "123" or "500" stays as it is.
bool StoreLastNSU(TQorIBDatabase& database, const std::string& legalName, const std::string& nsu) {
    constexpr std::size_t kDigits = 15; // as the layout writes an NSU
    const std::string number = platform::Trim(nsu);
    // The length is tested here because the padding below subtracts it from kDigits, and an
    // unsigned result below zero would wrap to a huge count.
    if (number.empty() || number.size() > kDigits ||
        !std::ranges::all_of(number, [](char c) { return c >= '0' && c <= '9'; }))
        return false;
    // In one statement, so that another desk's newer NSU, stored since this one was read, is never written over. Of two
    // numbers padded to the same width, the text that sorts later is the larger; a stored text that is no NSU is
    // replaced.
    const std::string padded = std::string(kDigits - number.size(), '0') + number;
    // The 15 in the pattern and in lpad must stay equal to kDigits. The number is stored without
    // its padding, which serves only the comparison.
    ExecuteTogether(database,
                    {{"update emitente_nfe set ultnsu =:xultnsu where razao =:xrazao and (ultnsu is null or "
                      "not (trim(ultnsu) similar to '[0-9]{1,15}') or lpad(trim(ultnsu), 15, '0') < :xpadded)",
                      {{"xultnsu", number}, {"xrazao", legalName}, {"xpadded", padded}}}});
    return true;
}

// Both updates are collected first and handed over in a single call. Run separately, a failure
// between them could advance the firm's number while the order stays without its own.
void StoreIssuedNumber(TQorIBDatabase& database, const std::string& legalName, int number,
                       std::optional<std::int64_t> order) {
    std::vector<Statement> updates = {{"UPDATE EMITENTE_NFE SET NUMERO_NFE = :xNUMERO\nWHERE RAZAO =:xRAZAO",
                                       {{"xNUMERO", number}, {"xRAZAO", legalName}}}};
    if (order)
        updates.push_back({"UPDATE PEDIDOS_MESTRE SET NUMERO_NFE = :xNUMERO\nWHERE PEDIDO =:xPEDIDO",
                           {{"xNUMERO", number}, {"xPEDIDO", *order}}});
    ExecuteTogether(database, updates);
}

} // namespace emissor::desk
