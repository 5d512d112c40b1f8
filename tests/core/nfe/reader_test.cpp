// Reading notes that other programs wrote, and texts that are no notes.
#include "core/nfe/notes.h"

#include "platform/text.h"
#include "support/raised.h"

#include <fmt/format.h>
#include <gmock/gmock.h>

#include <random>

namespace emissor::test {
namespace {

using namespace core;
using platform::ReplaceAll;
using testing::HasSubstr;

// Many values here have a double that must not be read in their place: an nNF of 1 inside a
// comment and of 5 in a reference, a version of 4.00 on the outer element, and an IPI inside
// impostoDevol. The item numbers skip from 3 to 7, and &amp;lt; must be decoded once, to &lt;, and
// not again to a bare sign. Later tests change this text by searching for exact pieces of it, so
// an edit here can undo their cases.
const std::string kSuppliersNote = "\xEF\xBB\xBF"
                                   R"(<?xml version="1.0" encoding="utf-8"?>
<nfeProc xmlns="http://www.portalfiscal.inf.br/nfe" versao="4.00">
  <NFe xmlns="http://www.portalfiscal.inf.br/nfe">
    <infNFe Id="NFe35150511444777000161550010000000771000000000"
            versao="3.10">
      <!-- <ide><nNF>1</nNF></ide> -->
      <ide>
        <cNF>00000000</cNF> <nNF>77</nNF> <tpNF>1</tpNF> <indIntermed>0</indIntermed>
        <dhEmi>2015-05-20T10:11:12-04:00</dhEmi>
        <NFref><refNFP><mod>04</mod><nNF>5</nNF></refNFP></NFref>
      </ide>
      <emit>
        <CPF>52998224725</CPF>
        <xNome>Jo&#227;o &amp; Cia &#x2013; D&apos;Ávila &amp;lt;</xNome>
        <enderEmit><xMun>São Paulo</xMun></enderEmit>
      </emit>
      <det nItem="3">
        <prod>
          <cEAN/> <xProd><![CDATA[Tubo <3/4>]]></xProd> <CEST>0100100</CEST> <vUnCom>0.1234567891</vUnCom>
          <rastro><nLote>R1</nLote></rastro>
        </prod>
        <imposto>
          <ICMS><ICMSSN102><orig>0</orig><CSOSN>102</CSOSN></ICMSSN102></ICMS>
          <IPI><cEnq>999</cEnq></IPI>
          <ICMSUFDest><vBCUFDest>9.00</vBCUFDest></ICMSUFDest>
        </imposto>
      </det>
      <det
          nItem="7">
        <prod><xProd>Luva</xProd><indTot>1</indTot></prod>
        <imposto><ICMS><ICMS90><CST>90</CST><pBCOp>10.00</pBCOp></ICMS90></ICMS></imposto>
        <impostoDevol><pDevol>50.00</pDevol><IPI><vIPIDevol>1.50</vIPIDevol></IPI></impostoDevol>
      </det>
      <total><ICMSTot><vFCP>1.00</vFCP><vNF>1234.56</vNF></ICMSTot></total>
      <infAdic><obsCont xCampo="Obs"><xTexto>Frágil</xTexto></obsCont></infAdic>
    </infNFe>
    <Signature xmlns="http://www.w3.org/2000/09/xmldsig#">
      <Reference URI="#NFe35"><DigestValue>AAAA</DigestValue></Reference>
    </Signature>
  </NFe>
  <protNFe versao="3.10">
    <infProt Id="ID135150000000077"><tpAmb>2</tpAmb><nProt>135150000000077</nProt><cStat>100</cStat></infProt>
  </protNFe>
</nfeProc>
)";

// One set of expectations serves three spellings: line feeds, CR LF, and single quotes in place of
// double ones. The last works only because the text has no bare apostrophe; the one in D'Ávila is
// written as an entity.
TEST(NFeReader, ReadsANoteHoweverAnotherProgramLaidItOut) {
    for (const std::string& xml :
         {kSuppliersNote, ReplaceAll(kSuppliersNote, "\n", "\r\n"), ReplaceAll(kSuppliersNote, "\"", "'")}) {
        const TNFe note = ReadNote(xml);
        // The reader drops the NFe prefix of the Id attribute and keeps the digits.
        EXPECT_EQ(note.infNFe.ID, "35150511444777000161550010000000771000000000");
        EXPECT_EQ(note.infNFe.Versao(), 3.10);
        // Eight zeros are not read as 0 but as the value -2.
        EXPECT_EQ(note.Ide.cNF, -2);
        EXPECT_EQ(note.Ide.nNF, 77);
        // The clock time is kept as written. The offset of -04:00 does not shift it.
        EXPECT_EQ(note.Ide.dEmi, TDateTime::From({2015, 5, 20, 10, 11, 12}));
        // The text has 04; the leading zero is lost on reading.
        EXPECT_EQ(note.Ide.NFref.ItemAt(0).RefNFP.modelo, "4");
        EXPECT_EQ(note.Emit.CNPJCPF, "52998224725");
        EXPECT_EQ(note.Emit.xNome, "João & Cia – D'Ávila &lt;");
        EXPECT_EQ(note.Emit.EnderEmit.xMun, "São Paulo");
        // The address gives only xMun, so country code and name are the values that the reader
        // falls back on.
        EXPECT_EQ(note.Emit.EnderEmit.cPais, 1058);
        EXPECT_EQ(note.Emit.EnderEmit.xPais, "BRASIL");

        ASSERT_EQ(note.Det.Count(), 2);
        const auto& tube = note.Det[0];
        EXPECT_EQ(tube.Prod.xProd, "Tubo <3/4>");
        EXPECT_EQ(tube.Prod.vUnCom, 0.1234567891);
        // This item has no indTot, and its absence is read as not counting towards the total. The
        // other item has indTot 1.
        EXPECT_EQ(tube.Prod.IndTot, itNaoSomaTotalNFe);
        EXPECT_EQ(tube.Imposto.ICMS.CSOSN, csosn102);
        // The IPI group of this item holds only cEnq and no CST, which gives ipi03. The second
        // item has no IPI group of its own and gives ipi00, so the two cases stay apart.
        EXPECT_EQ(tube.Imposto.IPI.CST, ipi03);
        const auto& glove = note.Det[1];
        // The number is the item's place in the list, 2, although the attribute says 7.
        EXPECT_EQ(glove.Prod.nItem, 2);
        EXPECT_EQ(glove.Imposto.ICMS.CST, cst90);
        EXPECT_EQ(glove.Imposto.IPI.CST, ipi00) << "the IPI of a return is not the item's own";
        EXPECT_EQ(glove.vIPIDevol, Money(1.5));

        EXPECT_EQ(note.Total.ICMSTot.vNF, Money(1234.56));
        EXPECT_EQ(note.InfAdic.obsCont.ItemAt(0).xCampo, "Obs");
        EXPECT_EQ(note.signature.URI, "#NFe35");
        EXPECT_EQ(note.procNFe.tpAmb, taHomologacao);
        EXPECT_EQ(note.procNFe.nProt, "135150000000077");
    }
}

TEST(NFeReader, OnlyAnAuthorisationADenialOrACancellationIsTheNotesProtocol) {
    // The first eight codes are kept with their number. For the last four the protocol is ignored
    // as a whole: nProt stays empty and cStat stays 0 rather than taking the code found. For
    // status 0 the cStat check cannot tell the two outcomes apart, so only nProt decides.
    for (const int status : {100, 150, 110, 301, 302, 101, 151, 155, 135, 136, 204, 0}) {
        const TNFe note =
            ReadNote(ReplaceAll(kSuppliersNote, "<cStat>100</cStat>", fmt::format("<cStat>{}</cStat>", status)));
        const bool own = status != 135 && status != 136 && status != 204 && status != 0;
        EXPECT_EQ(note.procNFe.nProt, own ? "135150000000077" : "") << status;
        EXPECT_EQ(note.procNFe.cStat, own ? status : 0) << status;
    }
}

TEST(NFeReader, ALayout200NoteHasNoFieldsOfTheLaterOnes) {
    TNFe retail = SampleNote({.model = 65});
    // Only the version attribute is changed; the elements stay as layout 3.10 wrote them. The
    // values below are therefore those of absent fields, which shows that the reader goes by the
    // version and not by the elements it finds. The issue date is zero because dhEmi does not
    // belong to layout 2.00.
    const TNFe note = ReadNote(ReplaceAll(WriteNote(retail), R"(versao="3.10")", R"(versao="2.00")"));
    EXPECT_TRUE(note.Ide.dEmi.IsZero());
    EXPECT_EQ(note.Ide.indPres, pcNao);
    EXPECT_EQ(note.Dest.indIEDest, inContribuinte);
    EXPECT_TRUE(note.pag.empty());
}

TEST(NFeReader, SaysWhyATextIsNoNote) {
    const auto spoiled = [](std::string_view from, std::string_view to) {
        return ReplaceAll(kSuppliersNote, from, to);
    };
    // The first four cases fail on the way to the key: no Id at all, no opening quote, no closing
    // quote. The binary text needs its length of 10 because it contains a zero byte, where a plain
    // literal would end. The next two have no complete note, and the remaining ones must name the
    // field or version that could not be read.
    const std::pair<std::string, const char*> cases[] = {
        {"", "Não encontrei inicio do URI: Id="},
        {std::string("\x89PNG\0\xFF<<</", 10), "Não encontrei inicio do URI: Id="},
        {"<infNFe Id=NFe1>", "Não encontrei inicio do URI: aspas inicial"},
        {"<infNFe Id=\"NFe1", "Não encontrei inicio do URI: aspas final"},
        {R"(<evento versao="1.00"><infEvento Id="ID1"></infEvento></evento>)", "não contém uma NF-e completa"},
        {kSuppliersNote.substr(0, kSuppliersNote.find("<total>")), "não contém uma NF-e completa"},
        {spoiled(R"(versao="3.10")", R"(versao="x")"), "Versão da NF-e inválida"},
        {spoiled(R"(nItem="7")", R"(nItem="sete")"), "nItem"},
        {spoiled("2015-05-20", "2015-13-20"), "DHEMI"},
        {spoiled("<infAdic>", "<transp><retTransp></retTransp></transp><infAdic>"), "cMunFG"},
    };
    for (const auto& [text, message] : cases)
        EXPECT_THAT(Raised([&, xml = text] { ReadNote(xml); }), HasSubstr(message));
}

TEST(NFeReader, ADamagedNoteIsRefusedOrReadAndCanThenBeWritten) {
    TNFe note = NotesWithEveryGroup(3.10).front();
    // Keeps the first six items and the last two, which shortens each round. It needs a note of at
    // least eight items, or the range would be invalid.
    note.Det.erase(note.Det.begin() + 6, note.Det.end() - 2);
    const std::string whole = Write(note).xml;
    // Pieces that upset different parts of the reader: stray markup, an open comment, a broken
    // entity, a byte that is not valid UTF-8, and numbers too large for the usual types.
    const std::string_view debris[] = {"<",     ">",     "</",  "\"", "&#", "-", "\xFF", "9999999999999999999999",
                                       "1e308", "<det>", "<!--"};
    // The fixed seed repeats the same damage on each run, so a failing round can be reproduced.
    std::mt19937 random(2015);
    int read = 0;
    for (int round = 0; round < 100; ++round) {
        std::string xml = whole;
        // Each cut replaces 0 to 11 characters at a position inside the text, and later cuts may
        // fall on earlier debris. A cut near the end is simply shortened by replace.
        for (int cut = 0; cut < 5; ++cut)
            xml.replace(random() % xml.size(), random() % 12, debris[random() % std::size(debris)]);
        TNFe damaged;
        try {
            // Only a std::runtime_error counts as a refusal. An exception of another kind leaves
            // the loop and fails the test.
            damaged = ReadNote(xml);
        } catch (const std::runtime_error&) {
            continue;
        }
        // What was accepted may hold odd values, but the writer must still get to the end of the
        // note.
        EXPECT_THAT(Write(damaged).xml, HasSubstr("</infNFe>"));
        ++read;
    }
    // A reader that refused nearly everything would pass the loop without testing the writer, so
    // more than 20 of the 100 rounds must have been read.
    EXPECT_GT(read, 20);
}

} // namespace
} // namespace emissor::test
