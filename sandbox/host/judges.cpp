/*
 * Judges what the desk leaves behind by setting independent readings of it against each other: the
 * database's rows, the stored XML files, the printed and mailed PDFs, the archives and the texts
 * on screen. A judge returns its failures as sentences, and an empty list when it found none. The
 * judges of mail differ: for them an empty list means that no such mail is there, and the single
 * word "mailed" means that it is there and holds good. Helpers beside them read the prints, run
 * outside programs such as xmlsec1 and pdftotext, and take snapshots to compare before and after a
 * step.
 */
#include "sandbox/host/judges.h"

#include "platform/files.h"
#include "platform/paths.h"
#include "platform/process.h"
#include "platform/text.h"
#include "sandbox/authority/signatures.h"
#include "sandbox/authority/xml.h"
#include "sandbox/database/databases.h"
#include "sandbox/mail/mail_server.h"
#include "sandbox/project_files.h"

#include <libxml/parser.h>
#include <libxml/tree.h>
#include <openssl/evp.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fmt/format.h>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <tuple>

namespace emissor::sandbox {
namespace {

// The NFE columns that repeat a total of the note, by the element that holds it.
constexpr std::pair<const char*, const char*> kTotals[] = {
    {"PRODUTOS", "vProd"}, {"BC_ICMS", "vBC"},    {"ICMS", "vICMS"},         {"ICMS_ST", "vST"},
    {"FRETE", "vFrete"},   {"SEGURO", "vSeg"},    {"DESCONTO", "vDesc"},     {"IPI", "vIPI"},
    {"PIS", "vPIS"},       {"COFINS", "vCOFINS"}, {"OUTRAS_DESP", "vOutro"}, {"TOTAL_NFE", "vNF"},
};

// Amounts are compared as whole cents, since a binary fraction seldom holds them exactly: 0.29 *
// 100 comes to a little under 29, and rounding makes it 29 again.
long long Cents(double value) {
    return std::llround(value * 100);
}

// With a point whatever the locale, which the host's toolkit sets from the environment.
double Decimal(const std::string& text) {
    // Stays 0 when the text is empty or no number, so an element that the file lacks compares
    // equal to a column of zero. A judge that must tell the two apart has to test for the empty
    // text itself.
    double value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

// Joins what a layout breaks up: a key printed in groups becomes one run of digits that can be
// searched for, and an Id loses the letters before its key.
std::string DigitsOf(std::string_view text) {
    std::string digits;
    for (const char character : text)
        if (character >= '0' && character <= '9')
            digits += character;
    return digits;
}

// The sums under each situation of the management report, by the NFE column that they add.
constexpr std::pair<const char*, const char*> kGroupSums[] = {
    {"VALOR TOTAL ICMS:", "ICMS"},         {"VALOR TOTAL ICMS ST:", "ICMS_ST"},
    {"VALOR TOTAL FRETE:", "FRETE"},       {"VALOR TOTAL NFE:", "TOTAL_NFE"},
    {"VALOR TOTAL DESCONTO:", "DESCONTO"}, {"VALOR TOTAL IMP. IMP.::", "IMP"},
    {"VALOR TOTAL IPI:", "IPI"},           {"VALOR TOTAL COFINS:", "COFINS"},
    {"VALOR TOTAL PIS ST:", "PIS_ST"},     {"VALOR TOTAL COFINS ST:", "COFINS_ST"},
    {"VALOR TOTAL SEGURO:", "SEGURO"},     {"VALOR TOTAL PIS:", "PIS"},
    {"VALOR TOTAL ISSQN:", "ISSQN"},
};

/// The management report as pdftotext lays it out.
struct PrintedReport {
    /// By the note's number as printed, without separators: its situation's group and its line.
    std::map<std::string, std::pair<std::string, std::string>> notes;
    /// By situation and caption.
    std::map<std::string, std::map<std::string, std::string>> sums;
};

// Reads the lines in one pass, with the last situation seen as the state: notes and sums are filed
// under it until the next heading. What stands before the first heading is filed under an empty
// situation.
PrintedReport ReadPrintedReport(const std::vector<std::string>& lines, const std::vector<std::string>& statuses) {
    PrintedReport report;
    std::string status;
    for (std::size_t at = 0; at < lines.size(); ++at) {
        const std::string line = platform::Trim(lines[at]);
        // The whole trimmed line must be the situation, so a note's line that merely mentions one
        // does not open a group.
        if (std::ranges::count(statuses, line)) {
            status = line;
            continue;
        }
        const std::string first = line.substr(0, line.find(' '));
        // A line whose first word is made of digits and points alone is a note's line. "1.234" is
        // stored as "1234", the form in which the database's number is looked up; an amount such
        // as "0,00" has a comma and does not pass.
        if (!first.empty() && first.find_first_not_of("0123456789.") == std::string::npos) {
            report.notes[DigitsOf(first)] = {status, line};
            continue;
        }
        // A caption on the last line has no line of values below it, and reading on would run past
        // the end.
        if (line.find("VALOR TOTAL ") == std::string::npos || at + 1 == lines.size())
            continue;
        // Each caption's box reaches to where the next caption begins.
        std::vector<std::pair<std::size_t, std::string>> captions;
        // The untrimmed line is searched here, because the captions' columns must be measured as
        // those of the values below are.
        for (auto begin = lines[at].find("VALOR TOTAL "); begin != std::string::npos;
             begin = lines[at].find("VALOR TOTAL ", begin + 1)) {
            auto end = lines[at].find(':', begin);
            // Takes in repeated colons, since one caption in kGroupSums ends in two and is looked
            // up by its full text.
            while (end != std::string::npos && end < lines[at].size() && lines[at][end] == ':')
                ++end;
            captions.emplace_back(begin, lines[at].substr(begin, end - begin));
        }
        const std::string& values = lines[at + 1];
        for (std::size_t begin = values.find_first_not_of(' '); begin != std::string::npos;) {
            const std::size_t end = std::min(values.find(' ', begin), values.size());
            // A value belongs to the last caption that begins before the value ends. With captions
            // at columns 0 and 30, a value over columns 20 to 28 goes to the first, and one over
            // 27 to 33 to the second, although it starts left of it.
            std::size_t box = 0;
            while (box + 1 < captions.size() && captions[box + 1].first < end)
                ++box;
            if (!captions.empty())
                report.sums[status][captions[box].second] = values.substr(begin, end - begin);
            begin = values.find_first_not_of(' ', end);
        }
        // The values were used up with their captions, so the loop's own step must pass over that
        // line too.
        ++at;
    }
    return report;
}

/// As the desk shows an amount: "1.234,56".
std::string Brazilian(long long cents) {
    // 123456 gives "1234", then "1.234", then "1.234,56"; -5 gives "-0,05". The points go in from
    // the right, so that one already set does not shift the next place, and the index is signed
    // because a number of fewer than three digits makes it negative.
    std::string whole = std::to_string(std::llabs(cents) / 100);
    for (auto at = static_cast<std::ptrdiff_t>(whole.size()) - 3; at > 0; at -= 3)
        whole.insert(static_cast<std::size_t>(at), ".");
    return (cents < 0 ? "-" : "") + whole + fmt::format(",{:02}", std::llabs(cents) % 100);
}

// The digits of every DANFE that went to the printer, one text per print job.
std::vector<std::string> PrintedDigits(const World& world) {
    std::vector<std::string> jobs;
    for (const std::string& name : platform::ListFiles(world.Path("printed")))
        if (name.ends_with(".pdf")) {
            // The key may be spread over blanks and lines in the text that pdftotext gives. With
            // the digits alone kept, it can be found as one run.
            const auto text = platform::RunProgram({"pdftotext", world.Path("printed/") + name, "-"});
            std::string digits;
            for (const char character : text.output)
                if (character >= '0' && character <= '9')
                    digits += character;
            jobs.push_back(digits);
        }
    return jobs;
}

// Prefers what the program wrote to its error stream, and falls back on its output, so that a
// program that complains there is still quoted.
std::string Failure(const platform::ProcessResult& result) {
    return result.errors.empty() ? result.output : result.errors;
}

/// The stored file of that name, in the save folder or one of its folders; empty when there is none.
std::string StoredFile(const World& world, const std::string& name) {
    // Takes the first match in the iterator's order, which the standard leaves open, so the name
    // should be one that a single folder holds.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(world.Path("documents")))
        if (entry.is_regular_file() && entry.path().filename() == name)
            return entry.path().string();
    return {};
}

/// Kept beside the walkthrough's other results, for a person to look at.
std::string KeepMailed(const World& world, const std::string& name, const std::string& bytes) {
    // An attachment of the same name that was kept earlier is overwritten, so the folder shows the
    // last one judged.
    std::filesystem::create_directories(world.Path("mailed"));
    const std::string file = world.Path("mailed/") + name;
    platform::WriteFileWhole(file, bytes);
    return file;
}

/// What zbarimg reads of the first page's Code 128 barcodes.
std::string Barcodes(const std::string& pdf) {
    // Cuts the four characters of ".pdf". With -singlefile pdftoppm adds no page number to the
    // name, and with -gray it writes a .pgm, so the picture's name is known to zbarimg beforehand.
    const std::string picture = pdf.substr(0, pdf.size() - 4);
    platform::RunProgram({"pdftoppm", "-r", "200", "-gray", "-singlefile", "-f", "1", pdf, picture});
    return platform::RunProgram(
               {"zbarimg", "--quiet", "--raw", "--nodbus", "-Sdisable", "-Scode128.enable", picture + ".pgm"})
        .output;
}

std::string PdfText(const std::string& pdf) {
    return platform::RunProgram({"pdftotext", pdf, "-"}).output;
}

/// The print jobs, oldest first.
std::vector<std::string> PrintJobs(const World& world) {
    std::vector<std::string> jobs;
    // The order of ListFiles matters to the callers: PrintedAtIssue takes the first job that
    // carries a key, and JudgeReprintedNote the last job of all.
    for (const std::string& name : platform::ListFiles(world.Path("printed")))
        if (name.ends_with(".pdf"))
            jobs.push_back(world.Path("printed/") + name);
    return jobs;
}

/// The first print job that carries the key: the DANFE printed when the note was issued. Empty when there is none.
std::string PrintedAtIssue(const World& world, const std::string& key) {
    // Runs pdftotext on one job after another until the key turns up, so a late job costs as many
    // runs as there are jobs before it.
    for (const std::string& job : PrintJobs(world))
        if (DigitsOf(PdfText(job)).find(key) != std::string::npos)
            return job;
    return {};
}

/// Empty when the PDF reads word for word as the DANFE printed at issue, else where they part.
std::string DiffersFromIssue(const World& world, const std::string& key, const std::string& pdf) {
    const std::string atIssue = PrintedAtIssue(world, key);
    // When the first job with the key is the very file to be compared, there is no earlier print.
    // Comparing the file with itself would pass and prove nothing.
    if (atIssue.empty() || atIssue == pdf)
        return "no DANFE of " + key + " went to the printer at issue";
    const std::string first = PdfText(atIssue);
    const std::string again = PdfText(pdf);
    if (first == again)
        return {};
    // Finds the first byte at which the texts part. When one text is the beginning of the other,
    // this is the shorter one's length.
    std::size_t same = 0;
    while (same < first.size() && same < again.size() && first[same] == again[same])
        ++same;
    // Quotes up to 40 bytes before the parting and 120 in all: texts that part at 500 are shown
    // from 460, and those that part at 10 from 0. The start is never past the end of either text,
    // so substr cannot throw.
    const std::size_t from = same < 40 ? 0 : same - 40;
    return fmt::format("{} printed at issue reads \"...{}\", and {} \"...{}\"", atIssue, first.substr(from, 120), pdf,
                       again.substr(from, 120));
}

} // namespace

// Looks at the newest print job alone, so it must be called before something else is printed. That
// job must carry the key and read as the print made at issue.
std::vector<std::string> JudgeReprintedNote(const World& world, const std::string& key) {
    const std::vector<std::string> jobs = PrintJobs(world);
    if (jobs.empty() || DigitsOf(PdfText(jobs.back())).find(key) == std::string::npos)
        return {"the last print job does not carry the key " + key};
    if (const std::string differs = DiffersFromIssue(world, key, jobs.back()); !differs.empty())
        return {differs};
    return {};
}

// For a database in which each note should stand authorised: a cancelled one is a failure here,
// while JudgeRowsByTheirFiles allows it. Each row is set against the prints, then against its
// stored file, and last each emitter's counter against its notes.
std::vector<std::string> JudgeIssuedNotes(const World& world) {
    std::vector<std::string> failures;
    // Read once before the loop, since pdftotext has to run for each print job.
    const std::vector<std::string> printed = PrintedDigits(world);
    const auto rows = SelectFrom(world.DatabaseLocation(), "SELECT * FROM NFE ORDER BY NUMERO");
    for (const auto row : rows) {
        const std::string key = row.AsString("CHAVE");
        const std::string note = fmt::format("NF-e {} ({})", row.AsString("NUMERO"), key);
        if (row.AsString("STATUS") != "AUTORIZADA")
            failures.push_back(note + ": its status is " + row.AsString("STATUS"));
        if (std::ranges::none_of(printed, [&](const std::string& job) { return job.find(key) != std::string::npos; }))
            failures.push_back(note + ": no printed DANFE carries its key");
        const std::string file = world.Path("documents/") + key + "-nfe.xml";
        // Everything below reads the file, so a row without one is done with here.
        if (key.size() != 44 || !platform::FileExists(file)) {
            failures.push_back(note + ": no file " + file);
            continue;
        }
        // The signature refers to the signed element by its Id, and XML has no IDs without a
        // declaration. --id-attr tells xmlsec1 which attribute of which element is one; without it
        // the reference could not be followed. --trusted-pem makes the signer's certificate chain
        // up to the sandbox's root.
        const auto signature = platform::RunProgram(
            {"xmlsec1", "--verify", "--id-attr:Id", "infNFe", "--trusted-pem", world.RootFile(), file});
        if (signature.exitStatus != 0)
            failures.push_back(note + ": xmlsec1 refuses the signature: " + Failure(signature));

        const Xml xml(platform::ReadFile(file));
        // A failure here does not end the checks: the comparisons below then add their own lines
        // for whatever else is absent.
        if (xml.RootName() != "nfeProc")
            failures.push_back(note + ": the file holds no authorised note");
        // The schema is judged where the official files are at hand, and passed over otherwise.
        // Its name follows the note's own version: a versao of 4.00 asks for procNFe_v4.00.xsd.
        if (HasOfficialSchemas()) {
            const std::string schema = world.SchemaFolder() + "procNFe_v" + xml.Attribute("infNFe", "versao") + ".xsd";
            const auto judged = platform::RunProgram({"xmllint", "--noout", "--nonet", "--schema", schema, file});
            if (judged.exitStatus != 0)
                failures.push_back(note + ": the official schema refuses it: " + Failure(judged));
        }

        if (xml.Text("ide/nNF") != row.AsString("NUMERO"))
            failures.push_back(note + ": the file's number is " + xml.Text("ide/nNF"));
        if (xml.Text("protNFe/infProt/nProt") != row.AsString("PROTOCOLO"))
            failures.push_back(note + ": the file's protocol is " + xml.Text("protNFe/infProt/nProt"));
        for (const auto& [column, element] : kTotals) {
            // An element that the file leaves out reads as zero and agrees with a column of zero;
            // the comparison is in cents.
            const std::string written = xml.Text(std::string("total/ICMSTot/") + element);
            if (Cents(row.AsFloat(column)) != Cents(Decimal(written)))
                failures.push_back(fmt::format("{}: {} is {:.2f} in the table and {} in the file", note, column,
                                               row.AsFloat(column), written));
        }
    }
    if (rows.IsEmpty())
        failures.push_back("The NFE table holds no note.");

    // Each emitter's counter stands at the last number that it issued.
    const auto counters =
        SelectFrom(world.DatabaseLocation(), "SELECT E.RAZAO, E.NUMERO_NFE, MAX(N.NUMERO) FROM EMITENTE_NFE E "
                                             "JOIN NFE N ON N.EMITENTE = E.RAZAO GROUP BY E.RAZAO, E.NUMERO_NFE");
    // Column 1 is the counter and column 2 the highest number in the table. The inner join leaves
    // out an emitter without notes, so its counter is not judged.
    for (const auto counter : counters)
        if (counter.AsInteger(1) != counter.AsInteger(2))
            failures.push_back(fmt::format("{} counts {} notes, and issued up to {}", counter.AsString(0),
                                           counter.AsInteger(1), counter.AsInteger(2)));
    return failures;
}

// Walks the whole save folder and asks two things of each signed document: whether its signature
// holds under the sandbox's root, and whether the certificate belongs to the firm that the
// document names.
std::vector<std::string> JudgeStoredSigners(const World& world) {
    // By the ending of each kind's file: the signed document's element, and where it names its emitter or author.
    const struct {
        const char* ending;
        const char* document;
        const char* party;
        bool named; ///< by its key alone, which names the emitter
    } kinds[] = {{"-nfe.xml", "NFe", "emit", true},
                 {"-mdfe.xml", "MDFe", "emit", true},
                 {"-proceventonfe.xml", "evento", "infEvento", false},
                 {"-proceventomdfe.xml", "eventoMDFe", "infEvento", false},
                 {"-procinutnfe.xml", "inutNFe", "infInut", false}};
    // Made once from the root certificate and used for all the files.
    const SignatureVerifier verifier(platform::ReadFile(world.RootFile()));
    std::vector<std::string> failures;
    int judged = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(world.Path("documents"))) {
        const std::string name = platform::ToLower(entry.path().filename().string());
        // The endings are matched on a lower-case name, which is why the table above is in lower
        // case.
        const auto kind = std::ranges::find_if(kinds, [&](const auto& kind) { return name.ends_with(kind.ending); });
        const std::size_t dash = name.find('-');
        // The ending must begin at the first dash, with digits alone before it, so a copy with
        // another word in between is passed over. A note or a manifest must have exactly the key's
        // 44 digits there. The test for an unknown kind comes before kind->ending is read, and
        // must stay before it.
        if (!entry.is_regular_file() || kind == std::end(kinds) || dash + std::strlen(kind->ending) != name.size() ||
            DigitsOf(name.substr(0, dash)).size() != dash || (kind->named && dash != 44))
            continue;
        const std::string file = entry.path().string();
        const std::vector<Xml> documents = Xml(platform::ReadFile(file)).Cut(kind->document);
        // Without a document there is nothing to take the front of. Such a file does not count as
        // judged either.
        if (documents.empty()) {
            failures.push_back(file + ": holds no signed document");
            continue;
        }
        ++judged;
        const std::string emitter = documents.front().TaxId(kind->party);
        // A CNPJ's first eight digits name the firm and the rest its branch, so one branch may
        // sign for another: 48273156000172 agrees with any CNPJ that begins with 48273156. Both
        // lengths are tested because two empty texts would otherwise compare equal, and signer is
        // read only after the test that it is there.
        if (const auto signer = verifier.SignerOf(documents.front()); !signer)
            failures.push_back(file + ": its signature does not hold under the sandbox's root");
        else if (signer->size() != 14 || emitter.size() != 14 || signer->substr(0, 8) != emitter.substr(0, 8))
            failures.push_back(fmt::format("{}: signed by the CNPJ {}, issued by {}", file, *signer, emitter));
    }
    // An empty folder, or one whose names have changed, must not pass for a good one.
    if (judged == 0)
        failures.emplace_back("The save folder holds no note or manifest.");
    return failures;
}

// Takes a cancellation in either layout, as an event or as a cancNFe request, and ties it to its
// note: the request's key leads to the stored note, and that note's emitter must be the firm whose
// certificate signed the request.
std::vector<std::string> JudgeStoredCancellations(const World& world) {
    const SignatureVerifier verifier(platform::ReadFile(world.RootFile()));
    std::vector<std::string> failures;
    int judged = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(world.Path("documents"))) {
        const std::string name = platform::ToLower(entry.path().filename().string());
        const std::string file = entry.path().string();
        if (!entry.is_regular_file())
            continue;
        if (name.ends_with("-retcancnfe.xml")) {
            failures.push_back(file +
                               ": an answer of a cancellation is stored without the request that the firm signed");
            continue;
        }
        // This flag picks the names for the rest of the pass: evento and infEvento for an event,
        // cancNFe and infCanc for the other layout.
        const bool event = name.ends_with("-proceventonfe.xml");
        if (!event && !name.ends_with("-proccancnfe.xml"))
            continue;
        const Xml xml(platform::ReadFile(file));
        // Of the events, the cancellations alone.
        if (event && xml.Text("evento/infEvento/tpEvento") != "110111")
            continue;
        ++judged;
        const char* signedElement = event ? "infEvento" : "infCanc";
        // A refusal is noted and the checks go on, so one file can give both xmlsec1's complaint
        // and a wrong signer.
        if (const auto result = platform::RunProgram(
                {"xmlsec1", "--verify", "--id-attr:Id", signedElement, "--trusted-pem", world.RootFile(), file});
            result.exitStatus != 0)
            failures.push_back(file + ": xmlsec1 refuses the request: " + Failure(result));
        const std::vector<Xml> requests = xml.Cut(event ? "evento" : "cancNFe");
        // The request is read through front() below. With two in a file, it would be unclear which
        // of them the file's name and answer belong to.
        if (requests.size() != 1) {
            failures.push_back(file + ": holds no single request");
            continue;
        }
        // The key is taken from inside the signed element, and so from what the firm put its
        // signature to, rather than from the file's name.
        const std::string key = requests.front().Text(std::string(signedElement) + "/chNFe");
        const std::string note = world.Path("documents/") + key + "-nfe.xml";
        // A note that is not stored gives an empty list, as does a file that holds no NFe; both
        // end at the same failure.
        const std::vector<Xml> notes =
            platform::FileExists(note) ? Xml(platform::ReadFile(note)).Cut("NFe") : std::vector<Xml>();
        if (notes.empty()) {
            failures.push_back(fmt::format("{}: no stored note {} for it", file, key));
            continue;
        }
        // The emitter comes from the note and not from the request. A request that names one firm
        // and is signed by it, but cancels another firm's note, is found out this way.
        const std::string emitter = notes.front().TaxId("emit");
        if (const auto signer = verifier.SignerOf(requests.front()); !signer)
            failures.push_back(file + ": the request's signature does not hold under the sandbox's root");
        else if (signer->size() != 14 || emitter.size() != 14 || signer->substr(0, 8) != emitter.substr(0, 8))
            failures.push_back(fmt::format("{}: the request is signed by the CNPJ {}, and the note {} issued by {}",
                                           file, *signer, key, emitter));
    }
    // Without this, a run in which no cancellation was stored would look like a run in which they
    // were all good.
    if (judged == 0)
        failures.emplace_back("The save folder holds no cancellation.");
    return failures;
}

// The first mail that carries the note's XML decides, and later ones are not opened. The caller
// can ask again while the list is empty, and Require takes the word "mailed" as success.
std::vector<std::string> JudgeMailedNote(const World& world, const std::string& key) {
    const std::string folder = world.Path("mail/");
    // Until the folder exists there is no mail to list, which counts as not arrived and not as a
    // failure.
    if (!std::filesystem::is_directory(folder))
        return {};
    for (const std::string& name : platform::ListFiles(folder)) {
        if (!name.ends_with(".eml"))
            continue;
        const ReceivedMail mail = ReceivedMail::Read(folder + name);
        // Gives a pointer into the mail's own attachments, or null, so it may be used no longer
        // than the mail lives.
        const auto attached = [&](const std::string& file) {
            const auto found = std::ranges::find(mail.attachments, file, &ReceivedMail::Pairs::value_type::first);
            return found == mail.attachments.end() ? nullptr : &found->second;
        };
        const std::string* xml = attached(key + "-nfe.xml");
        if (!xml)
            continue;
        std::vector<std::string> failures;
        // xmlsec1 reads files, so the mailed bytes are written out first and judged as they came.
        const std::string mailedXml = KeepMailed(world, key + "-nfe.xml", *xml);
        const auto signature = platform::RunProgram(
            {"xmlsec1", "--verify", "--id-attr:Id", "infNFe", "--trusted-pem", world.RootFile(), mailedXml});
        if (signature.exitStatus != 0)
            failures.push_back(name + ": xmlsec1 refuses the mailed XML: " + Failure(signature));
        const std::string* pdf = attached(key + "-nfe.pdf");
        // Each step needs the one before it: an attached PDF, then a barcode with the key, then
        // the same words as the print at issue. A name declared in an if condition stays in scope
        // in the branches after it, which is how the last step can use mailedPdf.
        if (!pdf)
            failures.push_back(name + ": no DANFE is attached");
        else if (const std::string mailedPdf = KeepMailed(world, key + "-nfe.pdf", *pdf);
                 Barcodes(mailedPdf).find(key) == std::string::npos)
            failures.push_back(name + ": zbarimg reads no key in the mailed DANFE");
        else if (const std::string differs = DiffersFromIssue(world, key, mailedPdf); !differs.empty())
            failures.push_back(name + ": the mailed DANFE differs: " + differs);
        return failures.empty() ? std::vector<std::string>{"mailed"} : failures;
    }
    return {};
}

// Like JudgeMailedNote, but the stored event takes the place of the print: the mailed XML must
// equal it byte for byte, and the mail must have gone to the customer whom the database has for
// the note.
std::vector<std::string> JudgeMailedEvent(const World& world, const std::string& key, const std::string& code) {
    const std::string folder = world.Path("mail/");
    if (!std::filesystem::is_directory(folder))
        return {};
    for (const std::string& name : platform::ListFiles(folder)) {
        if (!name.ends_with(".eml"))
            continue;
        const ReceivedMail mail = ReceivedMail::Read(folder + name);
        // Finds an attachment by a part of its name and its ending. An empty first argument is
        // found in any name, so then the ending alone decides, as for the PDF below.
        const auto attached = [&](const std::string& holds, const std::string& ending) {
            return std::ranges::find_if(mail.attachments, [&](const auto& attachment) {
                return attachment.first.find(holds) != std::string::npos && attachment.first.ends_with(ending);
            });
        };
        // The event's code must stand directly before the key in the name, so another event of the
        // same note does not match.
        const auto xml = attached(code + key, "-procEventoNFe.xml");
        if (xml == mail.attachments.end())
            continue;
        std::vector<std::string> failures;
        // The stored copy may lie in a folder below the save folder, so it is searched for by name
        // instead of having its path built.
        const std::string stored = StoredFile(world, xml->first);
        if (stored.empty())
            failures.push_back(name + ": no stored event is named " + xml->first);
        else if (platform::ReadFile(stored) != xml->second)
            failures.push_back(name + ": the mailed " + xml->first + " differs from the stored one");
        const std::string mailedXml = KeepMailed(world, xml->first, xml->second);
        const auto signature = platform::RunProgram(
            {"xmlsec1", "--verify", "--id-attr:Id", "infEvento", "--trusted-pem", world.RootFile(), mailedXml});
        if (signature.exitStatus != 0)
            failures.push_back(name + ": xmlsec1 refuses the mailed event: " + Failure(signature));

        const auto customer = SelectFrom(world.DatabaseLocation(),
                                         "SELECT C.E_MAIL FROM NFE N JOIN CLIENTES C ON C.CPF_CNPJ = N.CNPJ "
                                         "WHERE N.CHAVE = ?",
                                         {{platform::FieldKind::Text, std::string_view(key)}});
        // No row and an empty address both end as an empty text.
        const std::string address = customer.IsEmpty() ? "" : platform::ToLower(customer.RowAt(0).AsString(0));
        // Emptiness needs its own test, since find with an empty text succeeds in any header and a
        // customer without an address would pass.
        if (address.empty() || mail.Header("To").find(address) == std::string::npos)
            failures.push_back(name + ": it went to \"" + mail.Header("To") + "\", not to the note's customer " +
                               address);

        const auto pdf = attached("", "-procEventoNFe.pdf");
        if (pdf == mail.attachments.end()) {
            failures.push_back(name + ": no PDF of the event is attached");
        } else {
            const std::string mailedPdf = KeepMailed(world, pdf->first, pdf->second);
            // The text and the barcode are read apart: a PDF may show the right key in digits and
            // still carry a barcode that cannot be read.
            if (DigitsOf(platform::RunProgram({"pdftotext", mailedPdf, "-"}).output).find(key) == std::string::npos)
                failures.push_back(name + ": pdftotext reads no key in the event's PDF");
            if (Barcodes(mailedPdf).find(key) == std::string::npos)
                failures.push_back(name + ": zbarimg reads no key in the event's PDF");
        }
        return failures.empty() ? std::vector<std::string>{"mailed"} : failures;
    }
    return {};
}

// Works out, from the note's row and its stored file, the text that each named field should show.
// When no row has the key, the single pair CHAVE and the key comes back in place of the eleven
// fields.
std::vector<std::pair<std::string, std::string>> ExpectedGnre(const World& world, const std::string& key) {
    const auto rows = SelectFrom(world.DatabaseLocation(), "SELECT * FROM NFE WHERE CHAVE = ?",
                                 {{platform::FieldKind::Text, std::string_view(key)}});
    if (rows.IsEmpty())
        return {{"CHAVE", key}};
    const auto row = rows.RowAt(0);
    const Xml note(platform::ReadFile(world.Path("documents/") + key + "-nfe.xml"));
    // By rate, 12 and 4: every item's base, the tyres' and tubes', the other parts'.
    long long bases[2][3] = {};
    // Each item adds to its rate's row. A tyre at 4 % with a base of 150.00 adds 15000 to
    // bases[1][0] and to bases[1][1], so LBT4 and LBPC4 show "150,00" and LBP4 stays "0,00". The
    // total is therefore the sum of the two parts.
    for (const Xml& item : note.Cut("det")) {
        const double rate = Decimal(item.Text("ICMS/pICMS"));
        // 12 and 4 are held exactly in a double, so comparing with == works for "12.00" and
        // "4.00". Another rate, or none, leaves the item out of all six sums.
        const int column = rate == 12 ? 0 : rate == 4 ? 1 : -1;
        if (column < 0)
            continue;
        // Added up in whole cents, so that many items do not gather rounding errors.
        const long long base = Cents(Decimal(item.Text("ICMS/vBC")));
        const std::string product = item.Text("prod/xProd");
        const bool tyre = product.find("PNEU") != std::string::npos || product.find("CAMARA") != std::string::npos;
        bases[column][0] += base;
        bases[column][tyre ? 1 : 2] += base;
    }
    return {{"LNumero", row.AsString("NUMERO")},
            {"LRazao", note.Text("dest/xNome")},
            {"LCNPJ", row.AsString("CNPJ")},
            {"LUF", row.AsString("UF_DESTINO")},
            {"LTotal", Brazilian(Cents(row.AsFloat("TOTAL_NFE")))},
            {"LBT12", Brazilian(bases[0][0])},
            {"LBT4", Brazilian(bases[1][0])},
            {"LBPC12", Brazilian(bases[0][1])},
            {"LBPC4", Brazilian(bases[1][1])},
            {"LBP12", Brazilian(bases[0][2])},
            {"LBP4", Brazilian(bases[1][2])}};
}

// The paths are made from the keys and not looked up, so a file that is missing shows only when it
// is read. The order is that of the notes' numbers.
std::vector<std::string> StoredNoteFiles(const World& world, const std::string& emitter) {
    std::vector<std::string> files;
    for (const auto row :
         SelectFrom(world.DatabaseLocation(), "SELECT CHAVE FROM NFE WHERE EMITENTE = ? ORDER BY NUMERO",
                    {{platform::FieldKind::Text, std::string_view(emitter)}}))
        files.push_back(world.Path("documents/") + row.AsString(0) + "-nfe.xml");
    return files;
}

// Compares in both directions: each expected file must be held once with its stored bytes, and no
// member may be there beyond them. Members are matched by file name without a folder, so the
// archive must hold them at its top.
std::vector<std::string> JudgeMonthArchive(const std::string& archive, const std::vector<std::string>& files) {
    const auto listed = platform::RunProgram({"tar", "-tf", archive});
    if (listed.exitStatus != 0)
        return {"tar cannot read " + archive + ": " + Failure(listed)};
    std::vector<std::string> names = platform::SplitLines(listed.output);
    // A line break at the end of the listing can leave an empty entry, which names no member.
    std::erase(names, std::string());
    std::vector<std::string> failures;
    for (const std::string& file : files) {
        const std::string name = platform::FileName(file);
        // Counting tells apart what a search would not: 0 means that the file is missing and 2
        // that it was packed twice, and both fail.
        const auto held = std::ranges::count(names, name);
        if (held != 1) {
            failures.push_back(fmt::format("{} holds {} {} times", archive, name, held));
            continue;
        }
        // -O makes tar write the member to its output, so it is compared without unpacking
        // anything to disk.
        if (platform::RunProgram({"tar", "-xOf", archive, name}).output != platform::ReadFile(file))
            failures.push_back(archive + " holds " + name + " otherwise than it is stored");
    }
    for (const std::string& name : names)
        if (std::ranges::none_of(files, [&](const std::string& file) { return platform::FileName(file) == name; }))
            failures.push_back(archive + " also holds " + name);
    return failures;
}

// Finds the mail by its exact subject and judges the first that has it. The archive that it is
// compared with must still lie on disk as it was sent.
std::vector<std::string> JudgeMailedArchive(const World& world, const std::string& subject, const std::string& address,
                                            const std::string& archive) {
    const std::string folder = world.Path("mail/");
    if (!std::filesystem::is_directory(folder))
        return {};
    for (const std::string& name : platform::ListFiles(folder)) {
        if (!name.ends_with(".eml"))
            continue;
        const ReceivedMail mail = ReceivedMail::Read(folder + name);
        if (mail.Header("Subject") != subject)
            continue;
        std::vector<std::string> failures;
        // The To header may hold a name around the address, so it is searched, while Delivered-To
        // must be the address and nothing else; a second recipient there makes it fail.
        if (mail.Header("To").find(address) == std::string::npos || mail.Header("Delivered-To") != address)
            failures.push_back(name + ": it went to \"" + mail.Header("Delivered-To") + "\", not to " + address +
                               " alone");
        // The count is tested first, so that attachments[0] exists in the tests after it.
        if (mail.attachments.size() != 1 || mail.attachments[0].first != platform::FileName(archive))
            failures.push_back(fmt::format("{}: it carries {} attachments, not {} alone", name, mail.attachments.size(),
                                           platform::FileName(archive)));
        else if (mail.attachments[0].second != platform::ReadFile(archive))
            failures.push_back(name + ": the mailed archive differs from " + archive);
        return failures.empty() ? std::vector<std::string>{"mailed"} : failures;
    }
    return {};
}

// Reads the report back as text and compares it with the database in two ways: note by note, for
// the group and the total on its line, and group by group, for the sums.
std::vector<std::string> JudgeManagementReport(const World& world, const std::string& pdf, const std::string& emitter) {
    const std::string pages = world.Path("report/");
    // Cleared first, since pages left by an earlier and longer report would stay among the new
    // ones. The pictures are written for viewing; the judging goes by the text.
    std::filesystem::remove_all(pages);
    std::filesystem::create_directories(pages);
    platform::RunProgram({"pdftoppm", "-r", "110", "-png", pdf, pages + "page"});
    // -layout keeps the columns in place, on which ReadPrintedReport depends to match a value with
    // its caption.
    const auto read = platform::RunProgram({"pdftotext", "-layout", pdf, "-"});
    if (read.exitStatus != 0)
        return {"pdftotext cannot read " + pdf + ": " + Failure(read)};

    std::string sql = "SELECT STATUS, COUNT(*)";
    // The sums follow the order of kGroupSums, after STATUS in column 0 and the count in column 1.
    // Entry i is therefore column i + 2: TOTAL_NFE, entry 3, is read from column 5 below. A column
    // added to the front of the query would shift them all.
    for (const auto& [caption, column] : kGroupSums)
        sql += std::string(", SUM(") + column + ")";
    const auto groups = SelectFrom(world.DatabaseLocation(), sql + " FROM NFE WHERE EMITENTE = ? GROUP BY STATUS",
                                   {{platform::FieldKind::Text, std::string_view(emitter)}});
    const auto notes =
        SelectFrom(world.DatabaseLocation(), "SELECT NUMERO, STATUS, TOTAL_NFE FROM NFE WHERE EMITENTE = ?",
                   {{platform::FieldKind::Text, std::string_view(emitter)}});
    // Headings are recognised by the situations that the emitter's rows have, so the words need
    // not be listed here.
    std::vector<std::string> statuses;
    for (const auto group : groups)
        statuses.push_back(group.AsString(0));

    // Each group opens with its situation alone on a line; a note's line opens with its number; the sums stand
    // below their captions, each at the right of its box, which reaches to the next caption.
    const PrintedReport printed = ReadPrintedReport(platform::SplitLines(read.output), statuses);
    std::vector<std::string> failures;
    for (const auto note : notes) {
        const std::string number = note.AsString("NUMERO");
        // Both sides use the number without separators, as ReadPrintedReport stored it.
        const auto line = printed.notes.find(number);
        if (line == printed.notes.end())
            failures.push_back("no line of the note " + number);
        else if (line->second.first != note.AsString("STATUS"))
            failures.push_back("the note " + number + " stands under " + line->second.first);
        else if (line->second.second.find(Brazilian(Cents(note.AsFloat("TOTAL_NFE")))) == std::string::npos)
            failures.push_back("the note " + number + "'s line does not show its total " +
                               Brazilian(Cents(note.AsFloat("TOTAL_NFE"))));
    }
    // The loop above starts from the rows and cannot see a printed line that no row accounts for;
    // the count can.
    if (printed.notes.size() != static_cast<std::size_t>(notes.RecordCount()))
        failures.push_back(fmt::format("{} notes' lines for {} notes", printed.notes.size(), notes.RecordCount()));
    for (const auto group : groups) {
        const std::string status = group.AsString(0);
        const auto shown = printed.sums.find(status);
        for (std::size_t at = 0; at < std::size(kGroupSums); ++at) {
            const std::string caption = kGroupSums[at].first;
            const std::string expected = Brazilian(Cents(group.AsFloat(static_cast<int>(at) + 2)));
            // Covers a missing group and a missing caption alike. "nothing" cannot equal an
            // amount, so either gives a failure that says what is absent.
            const std::string value = shown == printed.sums.end() || !shown->second.contains(caption)
                                          ? std::string("nothing")
                                          : shown->second.at(caption);
            if (value != expected)
                failures.push_back(
                    fmt::format("{} {} shows {}, and the database sums {}", status, caption, value, expected));
        }
    }
    return failures;
}

} // namespace emissor::sandbox

// What the imports, the missing-file check and the sub-totals leave behind.
namespace emissor::sandbox {
namespace {

// Gives two hexadecimal digits a byte, with a leading zero kept, so 32 bytes make 64 characters.
// ChangedFiles uses it to name two contents in a message without printing them.
std::string Sha256(const std::string& bytes) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    EVP_Digest(bytes.data(), bytes.size(), digest, &size, EVP_sha256(), nullptr);
    std::string hex;
    for (unsigned int at = 0; at < size; ++at)
        hex += fmt::format("{:02x}", digest[at]);
    return hex;
}

platform::BoundValue Text(const std::string& text) {
    return {platform::FieldKind::Text, std::string_view(text)};
}

/// "1.234,56" as the desk writes amounts, in cents.
std::optional<long long> BrazilianCents(std::string text) {
    // Undoes Brazilian: "1.234,56" becomes "1234,56", then "123456", which is 123456 cents.
    // Exactly two digits must follow the comma, so "12,5" and "12" give nothing, as does text with
    // anything after the number.
    std::erase(text, '.');
    const auto comma = text.find(',');
    if (comma == std::string::npos || text.size() != comma + 3)
        return std::nullopt;
    text.erase(comma, 1);
    long long cents = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), cents);
    return error == std::errc() && end == text.data() + text.size() ? std::optional(cents) : std::nullopt;
}

// The captions of the four kinds of recipient under each family, in the order the desk shows them.
constexpr const char* kRecipients[] = {"Dentro UF(CPF): ", "Dentro UF(CNPJ): ", "Fora UF(CPF): ", "Fora UF(CNPJ): "};

// Gives the place in kRecipients: 0 for a person in the state, 1 for a company there, 2 for a
// person outside and 3 for a company outside. It must change together with that list.
std::size_t RecipientOf(bool inState, bool person) {
    return (inState ? 0 : 2) + (person ? 0 : 1);
}

} // namespace

// Turns each row into one line of text, so that two readings can be handed to Differences. The
// situation and the protocol are not among the columns, so a note that was merely cancelled in
// between still gives the same line.
std::vector<std::string> RecordedNotes(const World& world, const std::string& emitter) {
    std::vector<std::string> notes;
    const auto rows = SelectFrom(world.DatabaseLocation(),
                                 "SELECT * FROM NFE WHERE EMITENTE = ? ORDER BY NUMERO, CHAVE", {Text(emitter)});
    for (const auto row : rows) {
        std::string note;
        for (const char* column :
             {"NUMERO", "SERIE", "CHAVE", "DATA_EMISSAO", "CNPJ", "CPF", "UF_DESTINO", "PESSOA_F_J"})
            note += fmt::format("{}={} ", column, row.AsString(column));
        // Totals go in as cents, so two readings do not differ by the way a fraction is printed.
        for (const auto& [column, element] : kTotals)
            note += fmt::format("{}={} ", column, Cents(row.AsFloat(column)));
        notes.push_back(note);
    }
    return notes;
}

// Compares how often each line occurs and ignores the order. Before with the same line twice and
// after with it once gives "missing" for that line two times, since each occurrence in the list is
// tested by itself.
std::vector<std::string> Differences(const std::vector<std::string>& before, const std::vector<std::string>& after) {
    std::vector<std::string> differences;
    for (const std::string& line : before)
        if (std::ranges::count(after, line) < std::ranges::count(before, line))
            differences.push_back("missing: " + line);
    for (const std::string& line : after)
        if (std::ranges::count(before, line) < std::ranges::count(after, line))
            differences.push_back("extra: " + line);
    return differences;
}

// Holds the bytes of all files below the folder in memory, by path. Two snapshots match up only
// when the folder is spelled the same way in both calls.
FileContents ContentsUnder(const std::string& folder) {
    FileContents contents;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
        if (entry.is_regular_file())
            contents[entry.path().string()] = platform::ReadFile(entry.path().string());
    return contents;
}

// Starts from the files that were there before, so it tells of lost and altered ones. A file that
// is new in the second snapshot is not reported.
std::vector<std::string> ChangedFiles(const FileContents& before, const FileContents& after) {
    std::vector<std::string> changed;
    for (const auto& [file, bytes] : before) {
        const auto now = after.find(file);
        if (now == after.end())
            changed.push_back(file + " is gone");
        else if (now->second != bytes)
            changed.push_back(fmt::format("{} was {} and is {}", file, Sha256(bytes), Sha256(now->second)));
    }
    return changed;
}

// Reads the shown text into a table of two families by four kinds of recipient, then works out
// from the listed notes what each kind should add up to. How a kind's amount is split between the
// families is not recalculated: their sum must be right, and a family that no order holds must be
// zero.
std::vector<std::string> JudgeSubTotals(const World& world, const std::vector<std::string>& keys,
                                        const std::string& shown) {
    std::vector<std::string> failures;
    // As shown: by family, then by kind of recipient.
    std::map<std::string, std::array<std::optional<long long>, 4>> figures;
    std::string family;
    std::string line;
    // Lines are split at the carriage return and the line feed is erased after it, so text with
    // both marks and text with the carriage return alone read the same.
    for (std::istringstream lines(shown); std::getline(lines, line, '\r');) {
        std::erase(line, '\n');
        if (line == "BICICLETAS:" || line == "MOTOS:")
            family = line;
        // The same four captions stand under both families, so the family last seen decides where
        // an amount goes. A caption before the first family is ignored, and text that is no amount
        // leaves the place empty.
        for (std::size_t kind = 0; kind < std::size(kRecipients); ++kind)
            if (!family.empty() && line.starts_with(kRecipients[kind]))
                figures[family][kind] = BrazilianCents(line.substr(std::string_view(kRecipients[kind]).size()));
    }
    // Indexing the map creates a family that was not shown, with four empty places, so it is
    // reported as lacking them all. The early return after this loop is what allows the figures to
    // be read without a test further down.
    for (const char* name : {"BICICLETAS:", "MOTOS:"})
        for (std::size_t kind = 0; kind < std::size(kRecipients); ++kind)
            if (!figures[name][kind])
                failures.push_back(fmt::format("The sub-totals show no amount for {} {}", name, kRecipients[kind]));
    if (!failures.empty())
        return failures;

    // As the database has them: the rows of the listed notes, and the families of their orders' products.
    std::array<long long, 4> sums{};
    std::array<std::set<std::string>, 4> families;
    for (const std::string& key : keys) {
        const auto note = SelectFrom(
            world.DatabaseLocation(),
            "SELECT NUMERO, PRODUTOS, IPI, UF_DESTINO, PESSOA_F_J, CNPJ, CPF FROM NFE WHERE CHAVE = ?", {Text(key)});
        // None or several rows would leave it open which amounts to add, so the note is reported
        // and left out of the sums.
        if (note.RecordCount() != 1) {
            failures.push_back("The NFE table has " + std::to_string(note.RecordCount()) + " rows of " + key);
            continue;
        }
        const auto row = note.RowAt(0);
        const std::string person = row.AsString("PESSOA_F_J");
        // A note whose recipient is marked neither way belongs under none of the four captions and
        // is not counted.
        if (person != "F" && person != "J")
            continue;
        // A person in RN goes to place 0, and a company in CE to place 3.
        const std::size_t kind = RecipientOf(row.AsString("UF_DESTINO") == "RN", person == "F");
        sums[kind] += Cents(row.AsFloat("PRODUTOS")) + Cents(row.AsFloat("IPI"));
        // The document is in a different column for a person and for a company, and is what ties
        // the note to its order below.
        const std::string document = row.AsString(person == "F" ? "CPF" : "CNPJ");
        // Each emitter counts its own notes, so a number alone may name two of them; the
        // customer's document narrows it down. DISTINCT gives one row for each product family
        // code, however many items the order has.
        const auto products = SelectFrom(
            world.DatabaseLocation(),
            "SELECT DISTINCT R.FILO FROM PEDIDOS_MESTRE P JOIN PEDIDOS_PRODUTOS I ON I.COD_PEDIDO = P.PEDIDO "
            "JOIN PRODUTOS R ON R.CODIGO = I.CODIGO WHERE P.NUMERO_NFE = ? AND P.ID = ?",
            {{platform::FieldKind::Integer, row.AsInteger("NUMERO")}, Text(document)});
        if (products.IsEmpty())
            failures.push_back("No order names the note " + key);
        // B and K count as bicycles, and any other code as motorcycles. The set gathers the
        // families of all notes of that kind.
        for (const auto product : products)
            families[kind].insert(product.AsString(0) == "B" || product.AsString(0) == "K" ? "BICICLETAS:" : "MOTOS:");
    }
    for (std::size_t kind = 0; kind < std::size(kRecipients); ++kind) {
        const long long bicycles = *figures["BICICLETAS:"][kind];
        const long long motorcycles = *figures["MOTOS:"][kind];
        // With 1000.00 under bicycles and 500.00 under motorcycles, the notes of that kind must
        // have products and IPI of 1500.00 together. Being in whole cents, the comparison can be
        // exact.
        if (bicycles + motorcycles != sums[kind])
            failures.push_back(fmt::format("{}the families add up to {:.2f}, and the notes' products and IPI to {:.2f}",
                                           kRecipients[kind], (bicycles + motorcycles) / 100.0, sums[kind] / 100.0));
        // Catches an amount put under the wrong family, which the sum above cannot show when the
        // kind has notes of one family alone.
        for (const auto& [name, figure] : {std::pair{"BICICLETAS:", bicycles}, std::pair{"MOTOS:", motorcycles}})
            if (!families[kind].contains(name) && figure != 0)
                failures.push_back(fmt::format("{} {}{:.2f}, though no order of those notes holds the family", name,
                                               kRecipients[kind], figure / 100.0));
    }
    return failures;
}

namespace {

/// The element at that path of NF-e elements, each step a child of the last, as a namespace-aware parser places it.
const xmlNode* NoteElementAt(const Xml& xml, const std::vector<std::string_view>& path) {
    // The name and the namespace must both match, so an element with the right name but outside
    // the NF-e namespace counts as absent.
    const auto isNote = [](const xmlNode* node, std::string_view name) {
        return node->type == XML_ELEMENT_NODE && name == reinterpret_cast<const char*>(node->name) && node->ns &&
               kNoteNamespace == reinterpret_cast<const char*>(node->ns->href);
    };
    const xmlNode* node = xml.Document() ? xmlDocGetRootElement(xml.Document()) : nullptr;
    auto step = path.begin();
    // The first step is the root itself and the others are its descendants. It is read without a
    // test, so the path must hold at least one name.
    if (!node || !isNote(node, *step))
        return nullptr;
    // Follows the first matching child at each step and does not turn back: when that one lacks
    // the next step, the result is null even if a later sibling has it.
    for (++step; node && step != path.end(); ++step) {
        const xmlNode* child = node->children;
        while (child && !isNote(child, *step))
            child = child->next;
        node = child;
    }
    return node;
}

// An absent element reads as empty text, which the callers compare like any other value. The text
// from libxml2 is a copy that must be given back with xmlFree.
std::string TextOf(const xmlNode* node) {
    if (!node)
        return {};
    xmlChar* text = xmlNodeGetContent(node);
    std::string value = text ? reinterpret_cast<const char*>(text) : "";
    xmlFree(text);
    return value;
}

} // namespace

// Holds each row against its file, with elements read at their exact place in the layout. Unlike
// JudgeIssuedNotes it accepts a bare NFe without its nfeProc wrapper, and a cancelled note, whose
// protocol is then sought in another file.
std::vector<std::string> JudgeRowsByTheirFiles(const World& world) {
    std::vector<std::string> failures;
    // The inner cast drops the time of day and the outer one writes the date as year, month and
    // day with hyphens, which is how the file begins its own date.
    const auto rows = SelectFrom(world.DatabaseLocation(), "SELECT N.*, CAST(CAST(N.DATA_EMISSAO AS DATE) AS "
                                                           "VARCHAR(10)) AS DIA FROM NFE N ORDER BY NUMERO, CHAVE");
    for (const auto row : rows) {
        const std::string key = row.AsString("CHAVE");
        const std::string note = fmt::format("NF-e {} ({})", row.AsString("NUMERO"), key);
        const std::string file = world.Path("documents/") + key + "-nfe.xml";
        if (key.size() != 44 || !platform::FileExists(file)) {
            failures.push_back(note + ": no file " + file);
            continue;
        }
        const Xml xml(platform::ReadFile(file));
        const bool wrapped = NoteElementAt(xml, {"nfeProc"}) != nullptr;
        // Puts the path to infNFe before the given one, so that the callers need not know whether
        // the note is wrapped.
        const auto inNote = [&](const std::vector<std::string_view>& path) {
            std::vector<std::string_view> full = wrapped ? std::vector<std::string_view>{"nfeProc", "NFe", "infNFe"}
                                                         : std::vector<std::string_view>{"NFe", "infNFe"};
            full.insert(full.end(), path.begin(), path.end());
            const xmlNode* node = NoteElementAt(xml, full);
            return TextOf(node);
        };
        const auto compare = [&](const char* column, const std::string& inTable, const std::string& inFile) {
            if (inTable != inFile)
                failures.push_back(
                    fmt::format("{}: {} is \"{}\" in the table and \"{}\" in the file", note, column, inTable, inFile));
        };
        const xmlNode* signedElement =
            NoteElementAt(xml, wrapped ? std::vector<std::string_view>{"nfeProc", "NFe", "infNFe"}
                                       : std::vector<std::string_view>{"NFe", "infNFe"});
        // Without the signed element each field would read as empty and give a failure of its own;
        // one line says it better.
        if (!signedElement) {
            failures.push_back(note + ": the file holds no note where the layout puts it");
            continue;
        }
        xmlChar* id = xmlGetNoNsProp(signedElement, reinterpret_cast<const xmlChar*>("Id"));
        // The Id carries letters before the key, so the digits alone are compared. A missing
        // attribute gives null, which becomes an empty text and fails.
        compare("CHAVE", key, DigitsOf(id ? reinterpret_cast<const char*>(id) : ""));
        xmlFree(id);
        // Needed besides the comparisons below: a missing total would read as zero there and agree
        // with a row whose total is zero.
        if (inNote({"ide", "nNF"}).empty() || inNote({"total", "ICMSTot", "vNF"}).empty())
            failures.push_back(note + ": the file has no number or no total where the layout puts them");
        compare("NUMERO", row.AsString("NUMERO"), inNote({"ide", "nNF"}));
        compare("SERIE", row.AsString("SERIE"), inNote({"ide", "serie"}));
        // The file gives either a date in dEmi or a date with the time in dhEmi. The first ten
        // characters are the day in both.
        const std::string issued = inNote({"ide", "dEmi"}).empty() ? inNote({"ide", "dhEmi"}) : inNote({"ide", "dEmi"});
        compare("DATA_EMISSAO", row.AsString("DIA"), issued.substr(0, 10));
        // The CNPJ column is held to the recipient's document of either kind, so a person's CPF is
        // expected in it.
        const std::string customer =
            inNote({"dest", "CNPJ"}).empty() ? inNote({"dest", "CPF"}) : inNote({"dest", "CNPJ"});
        compare("CNPJ", row.AsString("CNPJ"), customer);
        for (const auto& [column, element] : kTotals) {
            const std::string written = inNote({"total", "ICMSTot", element});
            if (Cents(row.AsFloat(column)) != Cents(Decimal(written)))
                failures.push_back(fmt::format("{}: {} is {:.2f} in the table and {} in the file", note, column,
                                               row.AsFloat(column), written));
        }
        // Empty for a note without its wrapper, so the row of such a note must hold no protocol
        // either.
        const std::string protocol = TextOf(NoteElementAt(xml, {"nfeProc", "protNFe", "infProt", "nProt"}));
        if (row.AsString("STATUS") != "CANCELADA") {
            compare("PROTOCOLO", row.AsString("PROTOCOLO"), protocol);
            continue;
        }
        // A cancelled note's row holds the cancellation's protocol, which its stored registration carries.
        bool registered = false;
        // Looks through the save folder itself for another file that names the key. The note's own
        // file is left out because it carries the authorisation's protocol, which is not the one
        // sought.
        for (const std::string& name : platform::ListFiles(world.Path("documents")))
            if (name.find(key) != std::string::npos && name != key + "-nfe.xml" &&
                platform::Contains(platform::ReadFile(world.Path("documents/") + name),
                                   "<nProt>" + row.AsString("PROTOCOLO") + "</nProt>"))
                registered = true;
        if (!registered)
            failures.push_back(note + ": no stored cancellation carries its protocol " + row.AsString("PROTOCOLO"));
    }
    if (rows.IsEmpty())
        failures.push_back("The NFE table holds no note.");
    return failures;
}

// Checks the form and not the content: a single well-formed document, no document type, and a root
// in the namespace of its family. It covers notes and manifests with whatever is stored beside
// them under a name of this pattern.
std::vector<std::string> JudgeStoredDocumentsWhole(const World& world) {
    // A note, a manifest, their events, cancellations and voidings, their copies and the attempts kept beside them.
    // The manifest's aggregate with its events is a layout of the system's own, of no namespace.
    static const std::regex kStored(R"(^[0-9]{15,}-(nfe|mdfe|bck|proc[a-z]+)(-tentativa-[0-9]+)?\.xml$)",
                                    std::regex::icase);
    std::vector<std::string> failures;
    int judged = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(world.Path("documents"))) {
        const std::string name = entry.path().filename().string();
        if (!entry.is_regular_file() || !std::regex_match(name, kStored))
            continue;
        ++judged;
        // The name decides the family: one that contains "mdfe", in either case, must be of the
        // manifest's namespace, and all others of the note's.
        const std::string& family =
            platform::Contains(platform::ToLower(name), "mdfe") ? kManifestNamespace : kNoteNamespace;
        const std::string file = entry.path().string();
        const std::string bytes = platform::ReadFile(file);
        // libxml2's own reading, as the file declares its encoding: well formed, and of sound namespaces.
        const std::unique_ptr<xmlParserCtxt, decltype(&xmlFreeParserCtxt)> parser(xmlNewParserCtxt(),
                                                                                  xmlFreeParserCtxt);
        // Parsed through a context of its own because the two flags tested below are kept there. A
        // fault in the namespaces alone still yields a document, so a test for null would not find
        // it.
        const std::unique_ptr<xmlDoc, decltype(&xmlFreeDoc)> document(
            xmlCtxtReadMemory(parser.get(), bytes.data(), static_cast<int>(bytes.size()), nullptr, nullptr,
                              XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING),
            xmlFreeDoc);
        const xmlNode* root = document ? xmlDocGetRootElement(document.get()) : nullptr;
        if (!root || !parser->wellFormed || !parser->nsWellFormed) {
            failures.push_back(file + ": is no one well-formed document");
            continue;
        }
        if (document->intSubset)
            failures.push_back(file + ": declares a document type");
        // A root without a namespace has a null ns and reads as empty, which differs from both
        // families and so fails.
        const std::string rootNamespace = root->ns ? reinterpret_cast<const char*>(root->ns->href) : "";
        if (rootNamespace != family)
            failures.push_back(fmt::format("{}: its root {} is of the namespace \"{}\", not {}", file,
                                           reinterpret_cast<const char*>(root->name), rootNamespace, family));
    }
    if (judged == 0)
        failures.emplace_back("The save folder holds no stored document.");
    return failures;
}

namespace {

/// The element at that path, each step a child of the last and in that namespace, as a namespace-aware parser places
/// it.
const xmlNode* ElementIn(const xmlNode* node, const std::string& space, const std::vector<std::string_view>& path) {
    // Like NoteElementAt, but with the namespace given by the caller, and starting from the
    // children of the given node instead of the root. An empty path gives the node back, and a
    // null node stays null.
    const auto is = [&](const xmlNode* element, std::string_view name) {
        return element->type == XML_ELEMENT_NODE && name == reinterpret_cast<const char*>(element->name) &&
               element->ns && space == reinterpret_cast<const char*>(element->ns->href);
    };
    for (const std::string_view step : path) {
        const xmlNode* child = node ? node->children : nullptr;
        while (child && !is(child, step))
            child = child->next;
        node = child;
    }
    return node;
}

// "1" at width 3 becomes "001". A text that is already longer is left uncut, so that it spoils the
// length of the key and is noticed there.
std::string ZeroFilled(std::string text, std::size_t width) {
    if (text.size() < width)
        text.insert(0, width - text.size(), '0');
    return text;
}

/// Modulo 11 over the 43 digits, with the weights 2 to 9 from the right.
int KeyCheckDigit(std::string_view body) {
    // Traced on the short body "123": 3*2 + 2*3 + 1*4 is 16, the remainder by 11 is 5, and the
    // digit is 11 - 5 = 6. A remainder of 0 or 1 would call for 11 or 10, which are no single
    // digits, and gives 0. After the weight 9 comes 2 again. The body must hold digits alone.
    int sum = 0;
    int weight = 2;
    for (auto digit = body.rbegin(); digit != body.rend(); ++digit) {
        sum += (*digit - '0') * weight;
        weight = weight == 9 ? 2 : weight + 1;
    }
    return sum % 11 < 2 ? 0 : 11 - sum % 11;
}

// Describes what differs between a note and a manifest, so that KeyFailure can serve both. The
// paths are views, so the names given must outlive the layout; literals do.
struct KeyedLayout {
    std::string space;
    std::vector<std::string_view> wrapped; ///< from the wrapper's root to the signed element
    std::vector<std::string_view> alone;   ///< from the document's root to the signed element
    // The element of ide that holds the document's number.
    std::string_view number;
    // The element of ide that holds the eight-digit code of the key.
    std::string_view code;
};

/// Empty when the row's key is its file's document's: made of its fields, with their check digit, and its Id.
std::string KeyFailure(const std::string& key, const std::string& file, const KeyedLayout& layout) {
    if (!platform::FileExists(file))
        return "no stored file " + file;
    const Xml xml(platform::ReadFile(file));
    const xmlNode* root = xml.Document() ? xmlDocGetRootElement(xml.Document()) : nullptr;
    const auto rootIs = [&](std::string_view name) {
        return root && name == reinterpret_cast<const char*>(root->name);
    };
    // The root's name chooses between the two paths. A root that is neither falls to the shorter
    // path and is refused by the next test.
    const std::vector<std::string_view>& path = rootIs(layout.wrapped.front()) ? layout.wrapped : layout.alone;
    if (!rootIs(path.front()) || !root->ns || layout.space != reinterpret_cast<const char*>(root->ns->href))
        return "the file's root is no document of the layout";
    // The root has been checked already and ElementIn begins with its children, so the path's
    // first step is left out.
    const xmlNode* signedElement = ElementIn(root, layout.space, {path.begin() + 1, path.end()});
    if (!signedElement)
        return "the file holds no signed element where the layout puts it";
    const auto field = [&](std::string_view group, std::string_view name) {
        return TextOf(ElementIn(signedElement, layout.space, {group, name}));
    };
    const std::string issued = field("ide", "dhEmi").empty() ? field("ide", "dEmi") : field("ide", "dhEmi");
    std::string issuer = field("emit", "CNPJ").empty() ? field("emit", "CPF") : field("emit", "CNPJ");
    issuer.resize(14, '0');
    // Lays the fields out in the key's order. An issue date of 2024-05-06 gives "2405"; series 1
    // gives "001" and number 4871 gives "000004871". With the state in two places, the issuer in
    // 14, the model in two, one digit for tpEmis and eight for the code, this makes 43.
    const std::string body =
        ZeroFilled(field("ide", "cUF"), 2) + (issued.size() >= 7 ? issued.substr(2, 2) + issued.substr(5, 2) : issued) +
        issuer + ZeroFilled(field("ide", "mod"), 2) + ZeroFilled(field("ide", "serie"), 3) +
        ZeroFilled(field("ide", layout.number), 9) + field("ide", "tpEmis") + ZeroFilled(field("ide", layout.code), 8);
    xmlChar* id = xmlGetNoNsProp(signedElement, reinterpret_cast<const xmlChar*>("Id"));
    const std::string idDigits = DigitsOf(id ? reinterpret_cast<const char*>(id) : "");
    xmlFree(id);
    // Must come before the check digit is worked out, since KeyCheckDigit takes each character for
    // a digit.
    if (body.size() != 43 || DigitsOf(body) != body)
        return "its fields make no key: " + body;
    // Here the digit written in the file is added, so this proves that the file and the row agree,
    // but not that the digit is right.
    if (const std::string made = body + field("ide", "cDV"); made != key)
        return "its fields make the key " + made;
    // From here on the body equals the key's first 43 digits, so the key's last digit can be held
    // against the one worked out from them.
    if (KeyCheckDigit(body) != key.back() - '0')
        return fmt::format("its check digit is {}, and its fields call for {}", key.back(), KeyCheckDigit(body));
    if (idDigits != key)
        return "its signed element's Id is " + idDigits;
    return {};
}

} // namespace

// Goes through the rows of both tables and has KeyFailure build each key anew from its stored
// document. One failure is given for a row, the first that is found.
std::vector<std::string> JudgeKeysByTheirFields(const World& world) {
    const KeyedLayout note{kNoteNamespace, {"nfeProc", "NFe", "infNFe"}, {"NFe", "infNFe"}, "nNF", "cNF"};
    const KeyedLayout manifest{
        kManifestNamespace, {"mdfeProc", "MDFe", "infMDFe"}, {"MDFe", "infMDFe"}, "nMDF", "cMDF"};
    std::vector<std::string> failures;
    int judged = 0;
    // The tuples hold pointers to the two layouts above, which stay alive for the whole loop.
    for (const auto& [table, layout, suffix] : {std::tuple{"NFE", &note, "-nfe.xml"}, {"MDFE", &manifest, "-mdfe.xml"}})
        for (const auto row : SelectFrom(world.DatabaseLocation(), fmt::format("SELECT CHAVE FROM {}", table))) {
            ++judged;
            const std::string key = row.AsString(0);
            // A note lies where the desk looks for it; a manifest wherever the firm's settings put it.
            const std::string direct = world.Path("documents/") + key + suffix;
            // The direct path is tried first, as StoredFile has to walk all the folders.
            const std::string file = platform::FileExists(direct) ? direct : StoredFile(world, key + suffix);
            // An empty path or a key of the wrong length is settled before KeyFailure is called,
            // which reads the key's last character and needs one to be there.
            if (const std::string failure =
                    key.size() != 44 || file.empty() ? "no stored file" : KeyFailure(key, file, *layout);
                !failure.empty())
                failures.push_back(fmt::format("{} row {}: {}", table, key, failure));
        }
    // Two empty tables would otherwise pass without a single key having been looked at.
    if (judged == 0)
        failures.emplace_back("The NFE and MDFE tables hold no row.");
    return failures;
}

} // namespace emissor::sandbox
