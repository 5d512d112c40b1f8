#include "sandbox/host/judges.h"

#include "platform/files.h"
#include "platform/process.h"
#include "sandbox/authority/xml.h"
#include "sandbox/database/databases.h"
#include "sandbox/mail/mail_server.h"
#include "sandbox/project_files.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <fmt/format.h>

namespace emissor::sandbox {
namespace {

// The NFE columns that repeat a total of the note, by the element that holds it.
constexpr std::pair<const char*, const char*> kTotals[] = {
    {"PRODUTOS", "vProd"}, {"BC_ICMS", "vBC"},    {"ICMS", "vICMS"},         {"ICMS_ST", "vST"},
    {"FRETE", "vFrete"},   {"SEGURO", "vSeg"},    {"DESCONTO", "vDesc"},     {"IPI", "vIPI"},
    {"PIS", "vPIS"},       {"COFINS", "vCOFINS"}, {"OUTRAS_DESP", "vOutro"}, {"TOTAL_NFE", "vNF"},
};

long long Cents(double value) {
    return std::llround(value * 100);
}

// With a point whatever the locale, which the host's toolkit sets from the environment.
double Decimal(const std::string& text) {
    double value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

// The digits of every DANFE that went to the printer, one text per print job.
std::vector<std::string> PrintedDigits(const World& world) {
    std::vector<std::string> jobs;
    for (const std::string& name : platform::ListFiles(world.Path("printed")))
        if (name.ends_with(".pdf")) {
            const auto text = platform::RunProgram({"pdftotext", world.Path("printed/") + name, "-"});
            std::string digits;
            for (const char character : text.output)
                if (character >= '0' && character <= '9')
                    digits += character;
            jobs.push_back(digits);
        }
    return jobs;
}

std::string Failure(const platform::ProcessResult& result) {
    return result.errors.empty() ? result.output : result.errors;
}

} // namespace

std::vector<std::string> JudgeIssuedNotes(const World& world) {
    std::vector<std::string> failures;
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
        if (key.size() != 44 || !platform::FileExists(file)) {
            failures.push_back(note + ": no file " + file);
            continue;
        }
        const auto signature = platform::RunProgram(
            {"xmlsec1", "--verify", "--id-attr:Id", "infNFe", "--trusted-pem", world.RootFile(), file});
        if (signature.exitStatus != 0)
            failures.push_back(note + ": xmlsec1 refuses the signature: " + Failure(signature));

        const Xml xml(platform::ReadFile(file));
        if (xml.RootName() != "nfeProc")
            failures.push_back(note + ": the file holds no authorised note");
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
    for (const auto counter : counters)
        if (counter.AsInteger(1) != counter.AsInteger(2))
            failures.push_back(fmt::format("{} counts {} notes, and issued up to {}", counter.AsString(0),
                                           counter.AsInteger(1), counter.AsInteger(2)));
    return failures;
}

std::vector<std::string> JudgeMailedNote(const World& world, const std::string& key) {
    const std::string folder = world.Path("mail/");
    if (!std::filesystem::is_directory(folder))
        return {};
    for (const std::string& name : platform::ListFiles(folder)) {
        if (!name.ends_with(".eml"))
            continue;
        const ReceivedMail mail = ReceivedMail::Read(folder + name);
        const auto attached = [&](const std::string& file) {
            const auto found = std::ranges::find(mail.attachments, file, &ReceivedMail::Pairs::value_type::first);
            return found == mail.attachments.end() ? nullptr : &found->second;
        };
        const std::string* xml = attached(key + "-nfe.xml");
        if (!xml)
            continue;
        std::vector<std::string> failures;
        // Kept beside the walkthrough's other results, for a person to look at.
        std::filesystem::create_directories(world.Path("mailed"));
        const std::string work = world.Path("mailed/") + key;
        platform::WriteFileWhole(work + "-nfe.xml", *xml);
        const auto signature = platform::RunProgram(
            {"xmlsec1", "--verify", "--id-attr:Id", "infNFe", "--trusted-pem", world.RootFile(), work + "-nfe.xml"});
        if (signature.exitStatus != 0)
            failures.push_back(name + ": xmlsec1 refuses the mailed XML: " + Failure(signature));
        const std::string* pdf = attached(key + "-nfe.pdf");
        if (!pdf) {
            failures.push_back(name + ": no DANFE is attached");
        } else {
            platform::WriteFileWhole(work + "-nfe.pdf", *pdf);
            platform::RunProgram({"pdftoppm", "-r", "200", "-gray", "-singlefile", "-f", "1", work + "-nfe.pdf", work});
            const auto read = platform::RunProgram(
                {"zbarimg", "--quiet", "--raw", "--nodbus", "-Sdisable", "-Scode128.enable", work + ".pgm"});
            if (read.output.find(key) == std::string::npos)
                failures.push_back(name + ": zbarimg reads no key in the mailed DANFE: " + Failure(read));
        }
        return failures.empty() ? std::vector<std::string>{"mailed"} : failures;
    }
    return {};
}

} // namespace emissor::sandbox
