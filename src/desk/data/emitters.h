// The issuing firms, which the whole desk knows by their legal name, and their note numbers.
#pragma once

#include "desk/data/database.h"
#include "desk/rules/rows.h"

#include <optional>

namespace emissor::desk {

/// Every firm, by legal name.
DataSet QueryEmitters(TQorIBDatabase& database);
/// One row, or none: every field of the current row then reads as empty.
DataSet QueryEmitter(TQorIBDatabase& database, const std::string& legalName);

/// The entries of the emitter combo, which EmitterNameFromComboText reads back.
std::vector<std::string> EmitterComboEntries(const DataSet& emitters);

/// The columns of the firm's row that its settings dialog edits, as the row holds them.
struct EmitterNFeSettings {
    std::string certificatePath;     ///< CERTIFICADO_CAMINHO
    std::string certificatePassword; ///< CERTIFICADO_SENHA
    std::string danfePage;           ///< DANFE_PAGINA
    std::string emissionForm;        ///< FORMA_EMISSAO
    std::string logo;                ///< LOGOMARCA
    std::string saveAnswers;         ///< SALVAR_RESPOSTA: "SIM" or "NÃO"
    std::string answersFolder;       ///< CAMINHO_RESPOSTA
    std::string webServiceState;     ///< WEBSERVICE_UF
    std::string environment;         ///< WEBSERVICE_AMBIENTE
    std::string showMessages;        ///< VISUALIZAR_MSG: "SIM" or "NÃO"
    std::string cat;                 ///< CAT: "SIM" or "NÃO"
    /// CERTIFICADO_SERIE, when a certificate was chosen; otherwise the row keeps its own.
    std::optional<std::string> certificateSerial;
};

/// Writes the settings into the firm's row, and nothing else of it: neither its proxy nor its note numbers. A firm
/// without a row gains none.
void StoreEmitterNFeSettings(TQorIBDatabase& database, const std::string& legalName,
                             const EmitterNFeSettings& settings);

/// The firm's CNPJ; empty when it has no row.
std::string EmitterCNPJ(const TQorIBDatabase& database, const std::string& legalName);

/// The last number used, plus one.
int NextNFeNumber(const TQorIBDatabase& database, const std::string& legalName);
/// Likewise, of the firm's manifests.
int NextMDFeNumber(const TQorIBDatabase& database, const std::string& legalName);
/// Makes the number the firm's last manifest number.
void StoreIssuedMDFeNumber(TQorIBDatabase& database, const std::string& legalName, int number);

/// The last NSU that the firm's destined notes were asked up to. The NSU only moves forward: one that is not above the
/// stored one leaves it as it is, and so does a text that is no NSU (false, and nothing is asked of the database).
bool StoreLastNSU(TQorIBDatabase& database, const std::string& legalName, const std::string& nsu);

/// Makes the number the firm's last one used, even when it is lower, and gives it to the order. A complementary note
/// has no order. Both are committed together.
void StoreIssuedNumber(TQorIBDatabase& database, const std::string& legalName, int number,
                       std::optional<std::int64_t> order);

} // namespace emissor::desk
