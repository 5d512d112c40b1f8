// The coded fields of the ICMS groups, and the names of the group that each situation selects.
#pragma once

#include "core/code_table.h"

#include <cstdint>

namespace emissor::core {

/// CRT. An absent code means the normal regime.
enum class TCRT : std::uint8_t { crtSimplesNacional, crtSimplesExcessoReceita, crtRegimeNormal };
using enum TCRT;
// crtRegimeNormal stands here twice, and both places matter. The writer searches from the end and
// so gives "3"; the first entry makes the same value the fallback for unknown codes. Swapping the
// two would change what is written.
inline constexpr CodeEntry<TCRT> kCRTCodes[] = {
    {crtRegimeNormal, ""}, {crtSimplesNacional, "1"}, {crtSimplesExcessoReceita, "2"}, {crtRegimeNormal, "3"}};
inline constexpr ToCode CRTToCode{kCRTCodes};
inline constexpr FromCode CodeToCRT{kCRTCodes};

/// orig
enum class TOrigemMercadoria : std::uint8_t {
    oeNacional,
    oeEstrangeiraImportacaoDireta,
    oeEstrangeiraAdquiridaBrasil,
    oeNacionalConteudoImportacaoSuperior40,
    oeNacionalProcessosBasicos,
    oeNacionalConteudoImportacaoInferiorIgual40,
    oeEstrangeiraImportacaoDiretaSemSimilar,
    oeEstrangeiraAdquiridaBrasilSemSimilar,
    oeNacionalConteudoImportacaoSuperior70
};
using enum TOrigemMercadoria;
// Ordinals and codes agree from 0 to 8. An unknown code reads as oeNacional, the first entry, and
// ok alone tells it from a real "0".
inline constexpr CodeEntry<TOrigemMercadoria> kOrigemMercadoriaCodes[] = {
    {oeNacional, "0"},
    {oeEstrangeiraImportacaoDireta, "1"},
    {oeEstrangeiraAdquiridaBrasil, "2"},
    {oeNacionalConteudoImportacaoSuperior40, "3"},
    {oeNacionalProcessosBasicos, "4"},
    {oeNacionalConteudoImportacaoInferiorIgual40, "5"},
    {oeEstrangeiraImportacaoDiretaSemSimilar, "6"},
    {oeEstrangeiraAdquiridaBrasilSemSimilar, "7"},
    {oeNacionalConteudoImportacaoSuperior70, "8"}};
inline constexpr ToCode OrigemMercadoriaToCode{kOrigemMercadoriaCodes};
inline constexpr FromCode CodeToOrigemMercadoria{kOrigemMercadoriaCodes};

/// modBC
enum class TDeterminacaoBaseIcms : std::uint8_t {
    dbiMargemValorAgregado,
    dbiPauta,
    dbiPrecoTabelado,
    dbiValorOperacao
};
using enum TDeterminacaoBaseIcms;
// An unknown code gives dbiMargemValorAgregado, although dbiValorOperacao is the last entry; the
// fallback goes by the first place in the table.
inline constexpr CodeEntry<TDeterminacaoBaseIcms> kDeterminacaoBaseIcmsCodes[] = {
    {dbiMargemValorAgregado, "0"}, {dbiPauta, "1"}, {dbiPrecoTabelado, "2"}, {dbiValorOperacao, "3"}};
inline constexpr ToCode DeterminacaoBaseIcmsToCode{kDeterminacaoBaseIcmsCodes};
inline constexpr FromCode CodeToDeterminacaoBaseIcms{kDeterminacaoBaseIcmsCodes};

/// modBCST
enum class TDeterminacaoBaseIcmsST : std::uint8_t {
    dbisPrecoTabelado,
    dbisListaNegativa,
    dbisListaPositiva,
    dbisListaNeutra,
    dbisMargemValorAgregado,
    dbisPauta
};
using enum TDeterminacaoBaseIcmsST;
// The values resemble those of modBC but their codes do not: dbiPauta is "1" and dbisPauta is "5",
// dbiPrecoTabelado is "2" and dbisPrecoTabelado is "0". Going from one field to the other
// therefore needs a mapping by meaning, not by number or code.
inline constexpr CodeEntry<TDeterminacaoBaseIcmsST> kDeterminacaoBaseIcmsSTCodes[] = {
    {dbisPrecoTabelado, "0"}, {dbisListaNegativa, "1"},       {dbisListaPositiva, "2"},
    {dbisListaNeutra, "3"},   {dbisMargemValorAgregado, "4"}, {dbisPauta, "5"}};
inline constexpr ToCode DeterminacaoBaseIcmsSTToCode{kDeterminacaoBaseIcmsSTCodes};
inline constexpr FromCode CodeToDeterminacaoBaseIcmsST{kDeterminacaoBaseIcmsSTCodes};

/// motDesICMS
enum class TMotivoDesoneracaoICMS : std::uint8_t {
    mdiTaxi,
    mdiDeficienteFisico,
    mdiProdutorAgropecuario,
    mdiFrotistaLocadora,
    mdiDiplomaticoConsular,
    mdiAmazoniaLivreComercio,
    mdiSuframa,
    mdiVendaOrgaosPublicos,
    mdiOutros,
    mdiDeficienteCondutor,
    mdiDeficienteNaoCondutor,
    mdiOrgaoFomento
};
using enum TMotivoDesoneracaoICMS;
// The codes vary in width and take no padding, so "01" is not "1" and reads as mdiTaxi with ok
// false. Each code is one more than the ordinal: mdiDeficienteCondutor has ordinal 9 and is
// written "10". mdiOutros is an ordinary entry for "9", not the fallback.
inline constexpr CodeEntry<TMotivoDesoneracaoICMS> kMotivoDesoneracaoICMSCodes[] = {{mdiTaxi, "1"},
                                                                                    {mdiDeficienteFisico, "2"},
                                                                                    {mdiProdutorAgropecuario, "3"},
                                                                                    {mdiFrotistaLocadora, "4"},
                                                                                    {mdiDiplomaticoConsular, "5"},
                                                                                    {mdiAmazoniaLivreComercio, "6"},
                                                                                    {mdiSuframa, "7"},
                                                                                    {mdiVendaOrgaosPublicos, "8"},
                                                                                    {mdiOutros, "9"},
                                                                                    {mdiDeficienteCondutor, "10"},
                                                                                    {mdiDeficienteNaoCondutor, "11"},
                                                                                    {mdiOrgaoFomento, "12"}};
inline constexpr ToCode MotivoDesoneracaoICMSToCode{kMotivoDesoneracaoICMSCodes};
inline constexpr FromCode CodeToMotivoDesoneracaoICMS{kMotivoDesoneracaoICMSCodes};

/// CST of the ICMS groups. The shared and passed-on variants write a plain code, so they never come back from one.
enum class TCSTIcms : std::uint8_t {
    cst00,
    cst10,
    cst20,
    cst30,
    cst40,
    cst41,
    cst45,
    cst50,
    cst51,
    cst60,
    cst70,
    cst80,
    cst81,
    cst90,
    // Written "10" like cst10, but its group identifier ends in "10a" where that of cst10 ends in
    // "03". The separate value is what carries this difference to a writer.
    cstPart10,
    // Shares its written code with cst90 and its group identifier "10a" with cstPart10.
    cstPart90,
    // Written "41" like cst41, yet its identifier ends in "10b" instead of "06".
    cstRep41,
    // Has no entry in the tables below, so it is written as the empty text and no code reads as
    // it.
    cstVazio,
    // Written "90" but read from "91", so writing and reading it back gives cst90.
    cstICMSOutraUF,
    cstICMSSN
};
using enum TCSTIcms;
// Several values share a code here: "10" stands twice, "41" twice and "90" three times. That does
// no harm in writing, which searches by value, but it makes this table unfit for reading, where
// the last match would win and "90" would give cstICMSOutraUF.
inline constexpr CodeEntry<TCSTIcms> kCSTIcmsWritten[] = {
    {cst00, "00"}, {cst10, "10"},     {cst20, "20"},     {cst30, "30"},    {cst40, "40"},          {cst41, "41"},
    {cst50, "50"}, {cst51, "51"},     {cst60, "60"},     {cst70, "70"},    {cst80, "80"},          {cst81, "81"},
    {cst90, "90"}, {cstPart10, "10"}, {cstPart90, "90"}, {cstRep41, "41"}, {cstICMSOutraUF, "90"}, {cstICMSSN, "SN"}};
inline constexpr ToCode CSTIcmsToCode{kCSTIcmsWritten};
// Holds each code once, so the order of the entries after the first does not matter. Adding
// cstPart10 with "10" at the end would turn each plain "10" into it. An unknown code gives cst00
// with ok false.
inline constexpr CodeEntry<TCSTIcms> kCSTIcmsRead[] = {
    {cst00, "00"}, {cst10, "10"}, {cst20, "20"}, {cst30, "30"},          {cst40, "40"},
    {cst41, "41"}, {cst50, "50"}, {cst51, "51"}, {cst60, "60"},          {cst70, "70"},
    {cst80, "80"}, {cst81, "81"}, {cst90, "90"}, {cstICMSOutraUF, "91"}, {cstICMSSN, "92"}};
inline constexpr FromCode CodeToCSTIcms{kCSTIcmsRead};

/// What follows "N" in the identifier of the group.
inline constexpr CodeEntry<TCSTIcms> kCSTIcmsGroupIds[] = {
    {cst00, "02"}, {cst10, "03"},      {cst20, "04"},      {cst30, "05"},    {cst40, "06"}, {cst41, "06"},
    {cst50, "06"}, {cst51, "07"},      {cst60, "08"},      {cst70, "09"},    {cst80, "10"}, {cst81, "11"},
    {cst90, "10"}, {cstPart10, "10a"}, {cstPart90, "10a"}, {cstRep41, "10b"}};
// Has no way back because one identifier serves several values: cst40, cst41 and cst50 all give
// "06". A value without an entry, such as cstICMSSN, gives the empty text, so check for that
// before putting "N" in front.
inline constexpr ToCode CSTIcmsToGroupId{kCSTIcmsGroupIds};

/// CSOSN. No situation is written "0", but read from the empty code.
enum class TCSOSNIcms : std::uint8_t {
    csosnVazio,
    csosn101,
    csosn102,
    csosn103,
    csosn201,
    csosn202,
    csosn203,
    csosn300,
    csosn400,
    csosn500,
    csosn900
};
using enum TCSOSNIcms;
// Kept apart from the table for reading because csosnVazio is written and read under different
// codes. The other ten entries are the same in both, so a new situation has to be added to each.
inline constexpr CodeEntry<TCSOSNIcms> kCSOSNIcmsWritten[] = {
    {csosnVazio, "0"}, {csosn101, "101"}, {csosn102, "102"}, {csosn103, "103"}, {csosn201, "201"}, {csosn202, "202"},
    {csosn203, "203"}, {csosn300, "300"}, {csosn400, "400"}, {csosn500, "500"}, {csosn900, "900"}};
inline constexpr ToCode CSOSNIcmsToCode{kCSOSNIcmsWritten};
// The "0" that the writer gives for csosnVazio is not listed here. It still reads as csosnVazio,
// being the first entry, but with ok false.
inline constexpr CodeEntry<TCSOSNIcms> kCSOSNIcmsRead[] = {
    {csosnVazio, ""},  {csosn101, "101"}, {csosn102, "102"}, {csosn103, "103"}, {csosn201, "201"}, {csosn202, "202"},
    {csosn203, "203"}, {csosn300, "300"}, {csosn400, "400"}, {csosn500, "500"}, {csosn900, "900"}};
inline constexpr FromCode CodeToCSOSNIcms{kCSOSNIcmsRead};

/// What follows "ICMSSN" in the tag of the group.
inline constexpr CodeEntry<TCSOSNIcms> kCSOSNIcmsGroupSuffixes[] = {
    {csosn101, "101"}, {csosn102, "102"}, {csosn103, "102"}, {csosn201, "201"}, {csosn202, "202"},
    {csosn203, "202"}, {csosn300, "102"}, {csosn400, "102"}, {csosn500, "500"}, {csosn900, "900"}};
// Situations that share a group share its suffix: 102, 103, 300 and 400 all give "102", and 202
// and 203 give "202". The tag therefore does not tell which situation applies; the CSOSN code
// does. csosnVazio has no entry and gives the empty text.
inline constexpr ToCode CSOSNIcmsToGroupSuffix{kCSOSNIcmsGroupSuffixes};

/// What follows "N" in the identifier of the group.
inline constexpr CodeEntry<TCSOSNIcms> kCSOSNIcmsGroupIds[] = {
    {csosn101, "10c"}, {csosn102, "10d"}, {csosn103, "10d"}, {csosn201, "10e"}, {csosn202, "10f"},
    {csosn203, "10f"}, {csosn300, "10d"}, {csosn400, "10d"}, {csosn500, "10g"}, {csosn900, "10h"}};
// Groups the situations just as the suffixes do, so the two tables must change together. For
// csosn300 the code is "300", the tag ends in "ICMSSN102" and the identifier is "N10d", the same
// tag and identifier as for csosn102.
inline constexpr ToCode CSOSNIcmsToGroupId{kCSOSNIcmsGroupIds};

} // namespace emissor::core
