// What the national environment offers to the recipient of notes. A note's NSU is its place in the ledger.
#include "sandbox/authority/services.h"

#include "platform/text.h"

#include <fmt/core.h>
#include <openssl/evp.h>
#define ZLIB_CONST
#include <zlib.h>

namespace emissor::sandbox {
namespace {

// Caps the matches in one answer, not the documents looked at to find them.
constexpr std::size_t kPageSize = 50;

std::string Nsu(std::size_t number) {
    return fmt::format("{:015}", number);
}

// A field that does not parse as a number reads as 0, which means from the start, as the first NSU
// is 1.
std::size_t NsuIn(const Call& call, const char* field) {
    return platform::ParseInteger(call.message.Text(field)).value_or(0);
}

/// The layout's cSitConf, from the recipient's last manifestation.
int ManifestationOf(const DocumentRecord& note) {
    // Events are read in order and the last one with a code in this table wins; other types leave
    // the result as it was. A 210210 followed by a 210200 gives 1, and a note with no such event
    // gives 0.
    static const std::map<std::string, int> kCodes = {{"210200", 1}, {"210220", 2}, {"210240", 3}, {"210210", 4}};
    int code = 0;
    for (const auto& event : note.events)
        code = kCodes.contains(event.type) ? kCodes.at(event.type) : code;
    return code;
}

/// The fields that both summaries of a note share. The older one gives a day, and its time without offset.
std::string Summary(const DocumentRecord& note, bool older) {
    const Xml xml(note.signedText);
    // Joins the two date fields and keeps ten characters, which gives the day whichever of them
    // the note carries.
    const std::string day = (xml.Text("dEmi") + xml.Text("dhEmi")).substr(0, 10);
    // A note with only a day gets midnight: 2014-03-05 becomes 2014-03-05T00:00:00 followed by
    // kOffset.
    const std::string moment = xml.Find("dhEmi") ? xml.Text("dhEmi") : day + "T00:00:00" + kOffset;
    const int situation = note.state == DocumentRecord::Cancelled ? 3 : note.state == DocumentRecord::Denied ? 2 : 1;
    return Field("chNFe", note.key) + Field("CNPJ", xml.TaxId("emit")) + Field("xNome", xml.Text("emit/xNome")) +
           Field("IE", xml.Text("emit/IE")) + (older ? Field("dEmi", day) : Field("dhEmi", moment)) +
           Field("tpNF", xml.Text("tpNF")) + Field("vNF", xml.Text("total/vNF")) + Field("digVal", note.digest) +
           Field("dhRecbto", note.receivedAt + (older ? "" : kOffset)) +
           (older ? "" : Field("nProt", note.protocolNumber)) + Field("cSitNFe", situation);
}

// The NSUs found, counted from 1, and the last one examined, whether it matched or not. A client
// that continues from there skips nothing and repeats nothing.
struct Page {
    std::vector<std::size_t> nsus;
    std::size_t last = 0;
};

// Collects the NSUs of the caller's notes that come after the given one. With five documents and
// after = 2, the first one read is documents[2], whose NSU is 3. A start at or past the end of the
// ledger, or a refused call, gives an empty page with last unchanged.
Page PageAfter(const Call& call, std::size_t after, const std::function<bool(const DocumentRecord&)>& wanted) {
    const auto& documents = call.ledger.documents;
    Page page{.last = after};
    // The increment reads index last and leaves last as that document's NSU, so the value pushed
    // below is already counted from 1.
    while (!call.refusal && page.last < documents.size() && page.nsus.size() < kPageSize)
        if (const auto& note = documents[page.last++]; note.recipient == call.message.TaxId("") && wanted(note))
            page.nsus.push_back(page.last);
    return page;
}

std::string Heading(const Call& call, const Page& page) {
    return call.Origin() + call.refusal.value_or(Status::Of(page.nsus.empty() ? 137 : 138)).Fields() +
           Field("dhResp", Now());
}

std::string GzipInBase64(const std::string& text) {
    // Adding 16 to the largest window size makes zlib write a gzip header and trailer in place of
    // its own.
    constexpr int kGzipWindow = 15 + 16;
    z_stream stream{};
    deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, kGzipWindow, 8, Z_DEFAULT_STRATEGY);
    // The bound holds for the settings just made, so it must follow deflateInit2. With that much
    // room a single deflate with Z_FINISH takes the whole text.
    std::vector<unsigned char> packed(deflateBound(&stream, text.size()));
    stream.next_in = reinterpret_cast<const Bytef*>(text.data());
    stream.avail_in = text.size();
    stream.next_out = packed.data();
    stream.avail_out = packed.size();
    deflate(&stream, Z_FINISH);
    const int size = static_cast<int>(stream.total_out);
    deflateEnd(&stream);

    // Base64 needs four characters for every three bytes begun, and EVP_EncodeBlock adds a
    // terminating zero: 20 bytes need 28 + 1, and 44 are reserved. The returned length leaves out
    // that zero, so it stays out of the string.
    std::vector<unsigned char> encoded(size * 2 + 4);
    return {encoded.begin(), encoded.begin() + EVP_EncodeBlock(encoded.data(), packed.data(), size)};
}

} // namespace

std::string AnswerAddressed(const Call& call) {
    const int filter = call.message.Number("indNFe");
    const Page page = PageAfter(call, NsuIn(call, "ultNSU"), [&](const DocumentRecord& note) {
        // Equal first eight digits mean that issuer and recipient are branches of one company.
        // Such notes are left out when indEmi is 1.
        const bool ownBranch = IssuerOfKey(note.key).substr(0, 8) == note.recipient.substr(0, 8);
        const int manifestation = ManifestationOf(note);
        // Filter 0 takes every note, 1 takes those without a manifestation or with code 4 only,
        // and other values take only those without one.
        return !(ownBranch && call.message.Number("indEmi") == 1) &&
               (filter == 0 || manifestation == 0 || (filter == 1 && manifestation == 4));
    });
    std::string content = Heading(call, page);
    // indCont says that unexamined documents remain, not that any of them will match, so a further
    // query may still come back empty.
    if (!call.refusal && page.last > 0)
        content +=
            Field("indCont", page.last < call.ledger.documents.size()) + Field("ultNSU", std::to_string(page.last));
    for (const auto nsu : page.nsus) {
        const auto& note = call.ledger.documents[nsu - 1];
        const char* name = note.state == DocumentRecord::Cancelled ? "resCanc" : "resNFe";
        content += Group("ret", Group(fmt::format(R"({} NSU="{}")", name, nsu),
                                      Summary(note, true) + Field("cSitConf", ManifestationOf(note))));
    }
    return call.Answer("retConsNFeDest", content);
}

std::string AnswerDistribution(const Call& call) {
    const bool single = call.message.Find("consNSU") != nullptr;
    const std::size_t wanted = NsuIn(call, "NSU");
    // Starting one before the wanted NSU makes it the first one examined. The max keeps a wanted 0
    // from wrapping around in unsigned arithmetic.
    Page page = PageAfter(call, single ? std::max<std::size_t>(wanted, 1) - 1 : NsuIn(call, "ultNSU"),
                          [](const DocumentRecord&) { return true; });
    if (single) {
        // The scan ran on past the wanted note: for NSU 3 the page may hold 3, 5 and 8, and only 3
        // stays. If that note belongs to another recipient the page ends up empty and Heading
        // reports 137.
        std::erase_if(page.nsus, [&](std::size_t nsu) { return nsu != wanted; });
        page.last = wanted;
    }
    std::string batch;
    for (const auto nsu : page.nsus)
        batch += Group(fmt::format(R"(docZip NSU="{}" schema="resNFe_v1.00.xsd")", Nsu(nsu)),
                       GzipInBase64(call.Answer("resNFe", Summary(call.ledger.documents[nsu - 1], false))));
    return call.Answer("retDistDFeInt", Heading(call, page) + Field("ultNSU", Nsu(page.last)) +
                                            Field("maxNSU", Nsu(call.ledger.documents.size())) +
                                            (batch.empty() ? "" : Group("loteDistDFeInt", batch)));
}

// The note goes out unpacked, in procNFe, which is the form that the plug-in reads. The last edition of the official
// schema knows only the packed forms.
std::string AnswerDownload(const Call& call) {
    // This status speaks for the request as a whole; each key gets its own below, even when none
    // can be delivered.
    std::string content = call.Origin() + call.refusal.value_or(Status::Of(139)).Fields() + Field("dhResp", Now());
    for (const auto& key : call.refusal ? std::vector<std::string>() : call.message.Texts("chNFe")) {
        const DocumentRecord* note = call.ledger.Find(key);
        // Only the first eight digits are compared, so one branch may fetch a note addressed to
        // another.
        const bool addressed = note && note->recipient.substr(0, 8) == call.message.Text("CNPJ").substr(0, 8);
        // 140 delivers the note, 634 means that it exists but is addressed to someone else, and
        // 217 that the ledger does not know the key.
        std::string item = Field("chNFe", key) + Status::Of(addressed ? 140 : note ? 634 : 217).Fields();
        if (addressed) {
            // The version comes from the stored protocol and labels both wrappers; the note and
            // its protocol go in as stored, since a changed byte could break the note's signature.
            const std::string version = Xml(note->protocol).Attribute("", "versao");
            item += Group(fmt::format(R"(procNFe schema="procNFe_v{}.xsd")", version),
                          Group(fmt::format(R"(nfeProc xmlns="{}" versao="{}")", kNoteNamespace, version),
                                note->signedText + note->protocol));
        }
        content += Group("retNFe", item);
    }
    return call.Answer("retDownloadNFe", content);
}

} // namespace emissor::sandbox
