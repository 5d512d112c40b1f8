// The one XML writer: it appends tags and typed fields to a text, and notes bad data as alerts instead of stopping.
#pragma once

#include "core/txt/txt_records.h"
#include "core/xml/field_value.h"

#include <string>
#include <string_view>
#include <vector>

namespace emissor::core {

inline constexpr int kBrazilCountryCode = 1058;
/// As a tag text, written without indentation.
inline constexpr std::string_view kXmlDeclarationTag = R"(?xml version="1.0" encoding="UTF-8"?)";

inline constexpr std::string_view kAlertMissing = "Nenhum valor informado";
inline constexpr std::string_view kAlertTooShort = "Tamanho menor que o mínimo permitido";
inline constexpr std::string_view kAlertTooLong = "Tamanho maior que o máximo permitido";
inline constexpr std::string_view kAlertInvalid = "Conteúdo inválido";

struct TGeradorOpcoes {
    /// Fields are tested but not written; group tags still are.
    bool SomenteValidar = false;
    bool RetirarEspacos = true;
    bool RetirarAcentos = true;
    bool IdentarXML = false;
    int TamanhoIdentacao = 3;
    /// A whole amount is written without point and places.
    bool SuprimirDecimais = false;
    /// An empty mandatory element closes itself.
    bool TagVaziaNoFormatoResumido = true;
    std::string FormatoAlerta = "TAG:%TAGNIVEL% ID:%ID%/%TAG%(%DESCRICAO%) - %MSG%.";
    int NestingLevel = 0;
};

class TGerador {
public:
    std::string ArquivoFormatoXML;
    /// Complete after FinishTxt.
    std::string ArquivoFormatoTXT;
    /// The upper-case identifier of the TXT group that receives field values.
    std::string IDNivel;
    std::vector<std::string> ListaDeAlertas;
    /// Without a layout there is no TXT output.
    std::vector<std::string> LayoutArquivoTXT;
    TGeradorOpcoes Opcoes;
    std::string Prefixo;

    /// The open groups, as alerts show them.
    std::string OpenTagPath;
    /// Lists for IsInTagList: tags that stay out of the path, and tags that step one level of indentation back.
    std::string PathSkipList;
    std::string IndentCorrectionList;

    /// The tag is all that stands between the angle brackets: "ide", "det nItem=\"1\"" or "/ide".
    void WriteGroupTag(std::string_view tag, std::string_view id = {}, bool indent = true);
    /// Occurrence 1 is mandatory and 0 optional. Sizes count characters; a decimal's point is allowed on top.
    void WriteField(TXmlFieldKind kind, std::string_view id, std::string_view tag, int minimum, int maximum,
                    int occurrence, const FieldValue& value, std::string_view description = {});
    /// Both write an empty CNPJ element for a party abroad.
    void WriteCNPJCPFField(std::string_view cnpjId, std::string_view cpfId, std::string_view value,
                           int country = kBrazilCountryCode);
    void WriteCNPJField(std::string_view id, std::string_view value, int country = kBrazilCountryCode,
                        bool mandatory = true);
    void AppendRaw(std::string_view text) { ArquivoFormatoXML += text; }

    /// A blank message records nothing.
    void AddAlert(std::string_view id, std::string_view tag, std::string_view description, std::string_view message);

    /// Saves the text followed by CR LF. A file error is raised.
    bool WriteToFile(std::string_view path, bool txt = false) const;

    /// Starts a new TXT output with a text from TxtLayoutForVersion; the empty text turns the output off.
    void LoadTxtLayout(std::string_view layout);
    void EnterTxtGroup(std::string_view id);
    void FillTxtField(std::string_view tag, std::string_view value);
    /// Takes the document's Id: "NFe" and the access key.
    void FinishTxt(std::string_view identifier);

private:
    void TrackPath(std::string_view tag);
    void WriteElement(std::string_view tag, std::string_view content);
    void StartLine();
    void EndLine();

    TxtRecords txtRecords_;
    // Kept between fields so that writing one allocates nothing.
    std::string spelled_;
    std::string filtered_;
};

} // namespace emissor::core
