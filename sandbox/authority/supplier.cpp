// A weaver in Minas Gerais, whose own software issues notes to the sandbox's firms.
#include "sandbox/authority/services.h"

#include <fmt/format.h>

namespace emissor::sandbox {
namespace {

const std::string kName = "TECELAGEM SERRA & VALE LTDA";
const std::string kCnpj = "23456780000184";

// Filled in by name in IssueSupplierNote. The quantity is fixed at 1, so one {total} serves as
// unit price, product value and note value alike; another quantity would need separate figures.
// {name}, {recipientName} and {product} stand for whole elements, which Field builds and escapes,
// while the other placeholders receive bare values.
constexpr std::string_view kNote =
    R"(<NFe xmlns="{namespace}"><infNFe versao="3.10" Id="NFe{key}">)"
    "<ide><cUF>31</cUF><cNF>{code}</cNF><natOp>VENDA DE PRODUCAO</natOp><indPag>0</indPag><mod>55</mod>"
    "<serie>1</serie><nNF>{number}</nNF><dhEmi>{now}</dhEmi><tpNF>1</tpNF><idDest>2</idDest>"
    "<cMunFG>3106200</cMunFG><tpImp>1</tpImp><tpEmis>1</tpEmis><cDV>{digit}</cDV><tpAmb>2</tpAmb><finNFe>1</finNFe>"
    "<indFinal>0</indFinal><indPres>9</indPres><procEmi>0</procEmi><verProc>TEAR 4</verProc></ide>"
    "<emit><CNPJ>{cnpj}</CNPJ>{name}<enderEmit><xLgr>RUA DOS TECELÕES</xLgr><nro>250</nro><xBairro>CENTRO</xBairro>"
    "<cMun>3106200</cMun><xMun>BELO HORIZONTE</xMun><UF>MG</UF><CEP>30110000</CEP></enderEmit>"
    "<IE>0623079040081</IE><CRT>1</CRT></emit>"
    "<dest><CNPJ>{recipient}</CNPJ>{recipientName}<enderDest><xLgr>AVENIDA CENTRAL</xLgr><nro>100</nro>"
    "<xBairro>CENTRO</xBairro><cMun>3550308</cMun><xMun>SÃO PAULO</xMun><UF>SP</UF></enderDest>"
    "<indIEDest>9</indIEDest></dest>"
    R"(<det nItem="1"><prod><cProd>1</cProd><cEAN/>{product}<NCM>52081100</NCM><CFOP>6101</CFOP><uCom>RL</uCom>)"
    "<qCom>1</qCom><vUnCom>{total}</vUnCom><vProd>{total}</vProd><cEANTrib/><uTrib>RL</uTrib><qTrib>1</qTrib>"
    "<vUnTrib>{total}</vUnTrib><indTot>1</indTot></prod><imposto><ICMS><ICMSSN102><orig>0</orig><CSOSN>102</CSOSN>"
    "</ICMSSN102></ICMS><PIS><PISNT><CST>07</CST></PISNT></PIS><COFINS><COFINSNT><CST>07</CST></COFINSNT></COFINS>"
    "</imposto></det>"
    "<total><ICMSTot><vBC>0</vBC><vICMS>0</vICMS><vICMSDeson>0</vICMSDeson><vBCST>0</vBCST><vST>0</vST>"
    "<vProd>{total}</vProd><vFrete>0</vFrete><vSeg>0</vSeg><vDesc>0</vDesc><vII>0</vII><vIPI>0</vIPI><vPIS>0</vPIS>"
    "<vCOFINS>0</vCOFINS><vOutro>0</vOutro><vNF>{total}</vNF></ICMSTot></total>"
    "<transp><modFrete>0</modFrete></transp></infNFe></NFe>";

} // namespace

std::string IssueSupplierNote(Ledger& ledger, const SupplierNote& note) {
    using fmt::arg;
    // Read once, so that the year and month inside the key agree with the dhEmi of the note.
    const std::string now = Now();
    // Eight digits whatever the number: 123 gives 10000123, and 10000123 gives 10000123 as well.
    // The full number also stands in the key, so the two keys still differ.
    const std::string code = fmt::format("{:08}", 10'000'000 + note.number % 10'000'000);
    // State 31, year and month, CNPJ, model 55 with series 001, nine digits of number, emission
    // type 1 and the code make 43 digits. A time starting 2017-03 contributes 1703. These parts
    // repeat cUF, mod, serie, nNF, tpEmis and cNF of the template, so a change belongs in both
    // places.
    std::string key =
        fmt::format("31{}{}{}55001{:09}1{}", now.substr(2, 2), now.substr(5, 2), kCnpj, note.number, code);
    // The 44th digit is computed over the other 43 and must be there before the template is
    // filled, which uses the whole key in Id and its last character as cDV.
    key += CheckDigit(key);
    const Xml document(SignedBy(ledger.IdentityOf(kName, kCnpj),
                                fmt::format(fmt::runtime(kNote), arg("namespace", kNoteNamespace), arg("key", key),
                                            arg("code", code), arg("number", note.number), arg("now", now + kOffset),
                                            arg("digit", key.back()), arg("cnpj", kCnpj),
                                            arg("name", Field("xNome", kName)), arg("recipient", note.recipientCnpj),
                                            arg("recipientName", Field("xNome", note.recipientName)),
                                            arg("product", Field("xProd", note.product)), arg("total", note.total))));

    // The message is an empty batch element that only lends its namespace and version; the note
    // itself goes to Authorise separately.
    const Call call{ledger, Xml(fmt::format(R"(<enviNFe xmlns="{}" versao="3.10"/>)", kNoteNamespace)), "31"};
    // Number reads a missing cStat as 0, so an answer without a status counts as a refusal too.
    // The caller gets a key only for a note answered with 100.
    if (const Xml protocol(Authorise(call, document)); protocol.Number("cStat") != 100)
        throw std::invalid_argument("The supplier's note was refused: " + protocol.Text("xMotivo"));
    return key;
}

} // namespace emissor::sandbox
