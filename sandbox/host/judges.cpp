#include "sandbox/host/judges.h"

#include "platform/files.h"
#include "platform/process.h"
#include "sandbox/authority/xml.h"
#include "sandbox/database/databases.h"
#include "sandbox/mail/mail_server.h"
#include "sandbox/project_files.h"

#include <openssl/evp.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <fmt/format.h>
#include <optional>
#include <set>
#include <sstream>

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

// What the imports, the missing-file check and the sub-totals leave behind.
namespace emissor::sandbox {
namespace {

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

std::size_t RecipientOf(bool inState, bool person) {
    return (inState ? 0 : 2) + (person ? 0 : 1);
}

} // namespace

std::vector<std::string> RecordedNotes(const World& world, const std::string& emitter) {
    std::vector<std::string> notes;
    const auto rows = SelectFrom(world.DatabaseLocation(),
                                 "SELECT * FROM NFE WHERE EMITENTE = ? ORDER BY NUMERO, CHAVE", {Text(emitter)});
    for (const auto row : rows) {
        std::string note;
        for (const char* column :
             {"NUMERO", "SERIE", "CHAVE", "DATA_EMISSAO", "CNPJ", "CPF", "UF_DESTINO", "PESSOA_F_J"})
            note += fmt::format("{}={} ", column, row.AsString(column));
        for (const auto& [column, element] : kTotals)
            note += fmt::format("{}={} ", column, Cents(row.AsFloat(column)));
        notes.push_back(note);
    }
    return notes;
}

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

FileContents ContentsUnder(const std::string& folder) {
    FileContents contents;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
        if (entry.is_regular_file())
            contents[entry.path().string()] = platform::ReadFile(entry.path().string());
    return contents;
}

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

std::vector<std::string> JudgeSubTotals(const World& world, const std::vector<std::string>& keys,
                                        const std::string& shown) {
    std::vector<std::string> failures;
    // As shown: by family, then by kind of recipient.
    std::map<std::string, std::array<std::optional<long long>, 4>> figures;
    std::string family;
    std::string line;
    for (std::istringstream lines(shown); std::getline(lines, line, '\r');) {
        std::erase(line, '\n');
        if (line == "BICICLETAS:" || line == "MOTOS:")
            family = line;
        for (std::size_t kind = 0; kind < std::size(kRecipients); ++kind)
            if (!family.empty() && line.starts_with(kRecipients[kind]))
                figures[family][kind] = BrazilianCents(line.substr(std::string_view(kRecipients[kind]).size()));
    }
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
        if (note.RecordCount() != 1) {
            failures.push_back("The NFE table has " + std::to_string(note.RecordCount()) + " rows of " + key);
            continue;
        }
        const auto row = note.RowAt(0);
        const std::string person = row.AsString("PESSOA_F_J");
        if (person != "F" && person != "J")
            continue;
        const std::size_t kind = RecipientOf(row.AsString("UF_DESTINO") == "RN", person == "F");
        sums[kind] += Cents(row.AsFloat("PRODUTOS")) + Cents(row.AsFloat("IPI"));
        const std::string document = row.AsString(person == "F" ? "CPF" : "CNPJ");
        const auto products = SelectFrom(
            world.DatabaseLocation(),
            "SELECT DISTINCT R.FILO FROM PEDIDOS_MESTRE P JOIN PEDIDOS_PRODUTOS I ON I.COD_PEDIDO = P.PEDIDO "
            "JOIN PRODUTOS R ON R.CODIGO = I.CODIGO WHERE P.NUMERO_NFE = ? AND P.ID = ?",
            {{platform::FieldKind::Integer, row.AsInteger("NUMERO")}, Text(document)});
        if (products.IsEmpty())
            failures.push_back("No order names the note " + key);
        for (const auto product : products)
            families[kind].insert(product.AsString(0) == "B" || product.AsString(0) == "K" ? "BICICLETAS:" : "MOTOS:");
    }
    for (std::size_t kind = 0; kind < std::size(kRecipients); ++kind) {
        const long long bicycles = *figures["BICICLETAS:"][kind];
        const long long motorcycles = *figures["MOTOS:"][kind];
        if (bicycles + motorcycles != sums[kind])
            failures.push_back(fmt::format("{}the families add up to {:.2f}, and the notes' products and IPI to {:.2f}",
                                           kRecipients[kind], (bicycles + motorcycles) / 100.0, sums[kind] / 100.0));
        for (const auto& [name, figure] : {std::pair{"BICICLETAS:", bicycles}, std::pair{"MOTOS:", motorcycles}})
            if (!families[kind].contains(name) && figure != 0)
                failures.push_back(fmt::format("{} {}{:.2f}, though no order of those notes holds the family", name,
                                               kRecipients[kind], figure / 100.0));
    }
    return failures;
}

} // namespace emissor::sandbox
