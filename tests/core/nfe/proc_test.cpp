// Joining a signed note with its protocol.
#include "core/nfe/notes.h"

#include "platform/files.h"
#include "platform/text.h"
#include "support/judges.h"

#include <fmt/format.h>
#include <gmock/gmock.h>

namespace emissor::test {
namespace {

using namespace core;
using testing::AllOf;
using testing::Each;
using testing::ElementsAre;
using testing::EndsWith;
using testing::HasSubstr;
using testing::SizeIs;

// ExpectRefused compares every alert with this whole string, so a change of a single letter in the
// writer's message shows up in the refusal test.
const std::string kNoProtocol = "TAG: ID:XR01/PROTOCOLO/NFe(Numero do protocolo) - Nenhum valor informado.";

// An empty number drops the nProt element altogether, which is how the tests make a protocol
// without a number. The single quotes round the version and the line break after the first tag
// matter too: a build that parsed the protocol and wrote it anew, instead of copying its text,
// would no longer equal Joined(own).
std::string Protocol(const std::string& key, const std::string& number) {
    return fmt::format("<protNFe versao='3.10'>\n<infProt><tpAmb>2</tpAmb><verAplic>SP_1</verAplic><chNFe>{}</chNFe>"
                       "<dhRecbto>2015-06-09T14:31:00-03:00</dhRecbto>{}<digVal>AAAA</digVal><cStat>100</cStat>"
                       "<xMotivo>Autorizado</xMotivo></infProt></protNFe>",
                       key, number.empty() ? "" : "<nProt>" + number + "</nProt>");
}

// Each test starts with one signed note on disk and no receipt or situation. The tests then fill
// the protocol fields, set the paths or do both, build, and look at Result.
class NfeProc : public testing::Test {
protected:
    NfeProc() {
        TNFe note = SampleNote({.items = 1});
        AddPlaceholderSignature(note);
        // Line ends of both kinds, an accent and an entity, none of which may change under the signature.
        signedNote = platform::ReplaceAll(WriteNote(note), "<emit>", "\n<emit>\r\n");
        signedNote = platform::ReplaceAll(signedNote, "Mooca", "Moóca &#38; Brás");
        // The ID held here has three characters before the key. What is left after substr(3) is
        // the form that stands in chNFe and that the protocols are matched against.
        key = note.infNFe.ID.substr(3);
        proc.Versao = "3.10";
        // The file has a byte-order mark, an XML declaration and a final line end around the note.
        // Joined has none of these next to signedNote, so the build must strip them while leaving
        // the signed text itself untouched.
        proc.PathNFe = File("nfe.xml", "\xEF\xBB\xBF<?xml version=\"1.0\"?>\n" + signedNote + "\r\n");
    }

    // Returns the path, so that a call can be assigned straight to one of the Path fields. Names
    // such as sit.xml are reused within a test, which counts on the later text replacing the
    // earlier one.
    std::string File(std::string_view name, std::string_view text) const {
        platform::WriteFileWhole(folder.Path(name), text);
        return folder.Path(name);
    }

    // The outer chNFe is the fixture's key in each answer, even when the protocol inside belongs
    // to another note. The outer time of 2015-07-01 appears in none of the expected results: the
    // time has to come from the group inside.
    std::string Situation(int status, std::string_view groups) const {
        return fmt::format(
            "<retConsSitNFe><tpAmb>2</tpAmb><verAplic>SP_2</verAplic><cStat>{}</cStat><xMotivo>A &amp; B</xMotivo>"
            "<dhRecbto>2015-07-01T00:00:00-03:00</dhRecbto><chNFe>{}</chNFe>{}</retConsSitNFe>",
            status, key, groups);
    }

    // Puts signedNote in as it stands, so comparing with this string checks the note byte for byte
    // as well as the frame around it.
    std::string Joined(std::string_view protocol) const {
        return fmt::format(R"(<?xml version="1.0" encoding="UTF-8"?><nfeProc versao="3.10" xmlns="{}">{}{}</nfeProc>)",
                           kNFeNamespace, signedNote, protocol);
    }

    /// The three ways that the services build the document, each from files as they do.
    bool FromFields(std::string_view note) { return From(note, "", ""); }
    bool FromReceipt(std::string_view note, std::string_view answer) { return From(note, answer, ""); }
    bool FromSituation(std::string_view note, std::string_view answer) { return From(note, "", answer); }

    // Takes a copy of the generator's present output, so it must be called after the build it is
    // to judge. Using Written makes Group available for the joined document.
    Written Result() const { return {proc.Gerador.ArquivoFormatoXML, proc.Gerador.ListaDeAlertas}; }

    // A refusal must also leave the XML empty and hold no alerts but its own. This catches a build
    // that fails yet still shows the document or the alerts of the one before it.
    void ExpectRefused(bool built, int alerts = 1) const {
        EXPECT_FALSE(built);
        EXPECT_EQ(Result().xml, "");
        EXPECT_THAT(Result().alerts, AllOf(SizeIs(alerts), Each(kNoProtocol)));
    }

    platform::TemporaryFolder folder;
    std::string signedNote;
    std::string key;
    // The same object serves each build of a test, so fields and paths set for one build are still
    // there for the next unless they are set again.
    TProcNFe proc;

private:
    // An empty text means that no such file is named, not that an empty file is given. The unused
    // path is cleared on purpose, since a receipt left over from an earlier call would otherwise
    // take part in this build. The protocol fields of proc are not touched here.
    bool From(std::string_view note, std::string_view receipt, std::string_view situation) {
        proc.PathNFe = File("from-nfe.xml", note);
        proc.PathRetConsReciNFe = receipt.empty() ? "" : File("from-rec.xml", receipt);
        proc.PathRetConsSitNFe = situation.empty() ? "" : File("from-sit.xml", situation);
        return proc.BuildNfeProc();
    }
};

TEST_F(NfeProc, FromTheFieldsTakesTheOffsetFromTheKeyAndEscapes) {
    // ReadProtocol fills the fields, and two of them are then changed by hand. The expected text
    // has the changed values, which proves that the document comes from the fields and not from
    // the text that was read. The number is given with ID in front: the Id attribute keeps those
    // letters and nProt loses them.
    proc.ReadProtocol(Protocol(key, "ID135150000000001"));
    proc.verAplic = "SVRS20150601";
    proc.xMotivo = "A & <B>";
    ASSERT_TRUE(proc.BuildNfeProc());
    EXPECT_EQ(Result().xml, Joined(R"(<protNFe versao="3.10"><infProt Id="ID135150000000001"><tpAmb>2</tpAmb>)"
                                   "<verAplic>SVRS20150601</verAplic><chNFe>" +
                                   key +
                                   "</chNFe><dhRecbto>2015-06-09T14:31:00-03:00</dhRecbto>"
                                   "<nProt>135150000000001</nProt><digVal>AAAA</digVal><cStat>100</cStat><xMotivo>A "
                                   "&amp; &lt;B&gt;</xMotivo></infProt></protNFe>"));
    // The schema check stands last so that the comparison above still runs on a machine without
    // the schemas.
    SKIP_WITHOUT_OFFICIAL_SCHEMAS();
    EXPECT_TRUE(PassesSchema(Result().xml, "procNFe_v3.10.xsd"));
}

TEST_F(NfeProc, FromAReceiptCopiesTheNotesOwnProtocol) {
    const std::string own = Protocol(key, "135150000000002");
    // A number already in the fields must give way to the one in the receipt, as the check of
    // nProt below shows.
    proc.nProt = "999";
    // The note's own protocol lies between two of another key, so taking the first or the last one
    // in the receipt would fail.
    proc.PathRetConsReciNFe = File("rec.xml", "<retConsReciNFe>" + Protocol(kOtherKey, "135150000000001") + own +
                                                  Protocol(kOtherKey, "") + "</retConsReciNFe>");
    ASSERT_TRUE(proc.BuildNfeProc());
    EXPECT_EQ(Result().xml, Joined(own));
    EXPECT_EQ(proc.chNFe, key);
    EXPECT_EQ(proc.nProt, "135150000000002");

    // Here the note is already joined to a protocol with number 1, and the answer is a bare
    // protNFe with no receipt around it. The old protocol must be replaced, not kept or doubled.
    ASSERT_TRUE(FromReceipt(Joined(Protocol(key, "1")), own));
    EXPECT_EQ(Result().xml, Joined(own));
}

TEST_F(NfeProc, FromASituationCarriesTheStatusThatTheNoteHasNow) {
    const std::string authorisation = Protocol(key, "135150000000001");
    // The time in this cancellation has no offset, and the expected result has none either.
    const std::string cancellation = "<retCancNFe><infCanc><dhRecbto>2015-06-10T08:00:00</"
                                     "dhRecbto><nProt>135150000000009</nProt></infCanc></retCancNFe>";
    // The number ending in 8 belongs to an event. The third case expects the number ending in 1,
    // so the search must not pick up the first or last nProt that it meets.
    const std::string event = "<procEventoNFe><retEvento><nProt>135150000000008</nProt></retEvento></procEventoNFe>";
    // Each pair is an answer and the part of infProt that differs. With a protocol, time, number
    // and digest come from it; with only a cancellation, time and number come from that and digVal
    // stays empty. The status is the answer's in both: the third case has a protocol of status 100
    // inside an answer of status 101 and expects 101.
    const std::pair<std::string, const char*> cases[] = {
        {Situation(100, authorisation), "2015-06-09T14:31:00-03:00 nProt=135150000000001 digVal=AAAA cStat=100"},
        {Situation(101, cancellation), "2015-06-10T08:00:00 nProt=135150000000009 digVal= cStat=101"},
        {Situation(101, authorisation + event),
         "2015-06-09T14:31:00-03:00 nProt=135150000000001 digVal=AAAA cStat=101"},
    };
    for (const auto& [answer, expected] : cases) {
        proc.PathRetConsSitNFe = File("sit.xml", answer);
        EXPECT_TRUE(proc.BuildNfeProc());
        EXPECT_THAT(Result().xml, HasSubstr(signedNote));
        // verAplic and xMotivo are expected from the answer too: SP_2 and A &amp; B, where the
        // protocol has SP_1 and Autorizado.
        EXPECT_EQ(Result().Group("infProt"),
                  fmt::format("tpAmb=2 verAplic=SP_2 chNFe={} dhRecbto={} xMotivo=A &amp; B", key, expected));
    }
}

TEST_F(NfeProc, NothingIsBuiltWithoutANumberGivenForThisKey) {
    // A successful build comes first so that the refusals below have a document to clear away.
    ASSERT_TRUE(FromReceipt(signedNote, Protocol(key, "135150000000001")));
    // Two protocols fail here for different reasons, one for its key and one for its missing
    // number, and two alerts are expected. The other refusals give one.
    ExpectRefused(FromReceipt(signedNote, Protocol(kOtherKey, "135150000000001") + Protocol(key, "")), 2);
    ExpectRefused(FromReceipt(signedNote, "<retConsReciNFe><cStat>105</cStat></retConsReciNFe>"));
    ExpectRefused(FromSituation(signedNote, Situation(217, "")));
    ExpectRefused(FromSituation(signedNote, Situation(562, Protocol(kOtherKey, "135150000000001"))));
    // The same rule for protocols held in the fields: no number, a number of zeros only, and a
    // good number under another note's key are all refused.
    for (const auto& [protocolKey, number] :
         {std::pair{key, ""}, {key, "000000000000000"}, {kOtherKey, "135150000000001"}}) {
        proc.ReadProtocol(Protocol(protocolKey, number));
        ExpectRefused(FromFields(signedNote));
    }
    // The protocol itself is good, but it is named as receipt and as situation at once, and that
    // is refused.
    proc.PathRetConsReciNFe = proc.PathRetConsSitNFe = File("both.xml", Protocol(key, "135150000000001"));
    ExpectRefused(proc.BuildNfeProc());
}

TEST_F(NfeProc, MissingAndBrokenFilesAreAlerts) {
    const std::string noKey = "TAG: ID:XR01/ID/NFE(Numero da chave da NFe) - Nenhum valor informado.";
    proc.PathRetConsSitNFe = folder.Path("none.xml");
    EXPECT_FALSE(proc.BuildNfeProc());
    EXPECT_THAT(Result().alerts, ElementsAre("TAG: ID:XR06/SITUAÇÃO(SITUAÇÃO) - Arquivo não encontrado."));

    // Moves the missing path from the situation to the note, so that now the note is not found and
    // neither a receipt nor a situation is named. Each of these has its alert, and the missing
    // note also leaves the key without a value.
    proc.PathNFe = std::exchange(proc.PathRetConsSitNFe, "");
    EXPECT_FALSE(proc.BuildNfeProc());
    EXPECT_THAT(Result().alerts, ElementsAre("TAG: ID:XR04/NFE(NFE) - Arquivo não encontrado.", noKey,
                                             EndsWith("(RECIBO/SITUAÇÃO) - Arquivo não encontrado.")));

    // With the protocol fields filled, the alert about receipt and situation is no longer
    // expected. Only the note is at fault now: its last three characters are cut off, and it is
    // reported as having no key.
    proc.ReadProtocol(Protocol(key, "135150000000001"));
    EXPECT_FALSE(FromFields(signedNote.substr(0, signedNote.size() - 3)));
    EXPECT_THAT(Result().alerts, ElementsAre(noKey));
    EXPECT_EQ(Result().xml, "");
}

} // namespace
} // namespace emissor::test
