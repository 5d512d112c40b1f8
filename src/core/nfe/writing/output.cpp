/*
 * Puts a thin layer over the XML writer so that group writers can speak in terms of amounts,
 * rates, states and keys. The typed helpers end in Field, which writes first and returns a handle
 * for later checks. A failed check adds an alert and does not undo what was written. The layout
 * flags are fixed at construction and steer the shapes and the groups allowed.
 */
#include "core/nfe/writing/output.h"

#include "core/access_key.h"
#include "core/digits.h"
#include "core/states.h"
#include "platform/text.h"

#include <fmt/format.h>

namespace emissor::core::writing {

// The flags are cumulative: a 3.00 note has from200 and from300 set and from310 clear, so !from200
// means older than 2.00. The writer and the options are held by reference and must outlive this
// object.
Output::Output(TGerador& writer, const TNFeWOpcoes& writerOptions, const TInfNFe& infNFe, TDateTime now)
    : gerador(writer), options(writerOptions), today(now), from200(infNFe.IsAtLeast(2.00)),
      from300(infNFe.IsAtLeast(3.00)), from310(infNFe.IsAtLeast(3.10)), version_(infNFe.VersionText()) {}

Output::Output(TGerador& writer, const TNFeWOpcoes& writerOptions, TDateTime now, std::string version)
    : gerador(writer), options(writerOptions), today(now), from200(true), from300(true), from310(true),
      version_(std::move(version)) {}

void Output::Open(std::string_view tag, std::string_view id) {
    gerador.WriteGroupTag(tag, id);
}

// The writer has one call for both ends of a group; a leading slash, as in "/det", makes it a
// closing tag.
void Output::Close(std::string_view name) {
    gerador.WriteGroupTag(std::string(1, '/').append(name));
}

// The result keeps views of id, tag and description, not copies. A caller that stores it must pass
// text that lives at least as long, such as literals.
WrittenField Output::Field(TXmlFieldKind kind, std::string_view id, std::string_view tag, int minimum, int maximum,
                           int occurrence, const FieldValue& value, std::string_view description) {
    gerador.WriteField(kind, id, tag, minimum, maximum, occurrence, value, description);
    return {gerador, id, tag, description};
}

WrittenField Output::Text(std::string_view id, std::string_view tag, int minimum, int maximum, int occurrence,
                          std::string_view value, std::string_view description) {
    return Field(fkText, id, tag, minimum, maximum, occurrence, value, description);
}

WrittenField Output::Integer(std::string_view id, std::string_view tag, int minimum, int maximum, int occurrence,
                             int value, std::string_view description) {
    return Field(fkInteger, id, tag, minimum, maximum, occurrence, value, description);
}

void Output::Date(std::string_view id, std::string_view tag, int occurrence, TDateTime value,
                  std::string_view description) {
    Field(fkDate, id, tag, 10, 10, occurrence, value, description);
}

void Output::Amount(std::string_view id, std::string_view tag, int occurrence, Currency value,
                    std::string_view description) {
    Field(fkDec2, id, tag, 1, 15, occurrence, value, description);
}

// The maximum counts digits without the separator: 3 + 4 = 7 from 3.10 on, 3 + 2 = 5 before.
void Output::Rate(std::string_view id, std::string_view tag, int occurrence, Currency value,
                  std::string_view description) {
    // Three whole digits in both forms: a full deferral is 100, and margins go beyond it.
    Field(from310 ? fkDec4 : fkDec2, id, tag, 1, from310 ? 7 : 5, occurrence, value, description);
}

void Output::State(std::string_view id, std::string_view tag, std::string_view value, std::string_view description) {
    Text(id, tag, 2, 2, kRequired, value, description).Expect(IsValidUFSigla(value));
}

void Output::AccessKey(std::string_view id, std::string_view tag, std::string_view value,
                       std::string_view description) {
    // Length and validity are judged on the digits alone, so a prefix such as "NFe" or spaces
    // between blocks do no harm.
    const std::string key = KeepDigits(value);
    Field(fkDigits, id, tag, 44, 44, kRequired, key, description).Expect(IsValidAccessKey(key));
}

// Reaching the limit is allowed: with a limit of 8, the eighth occurrence is silent and the ninth
// alerts.
void Output::Limit(std::string_view id, std::string_view tag, int count, int limit, std::string_view description) {
    if (count > limit)
        gerador.AddAlert(id, tag, description,
                         fmt::format("Número de ocorrências maior que o máximo permitido - Máximo {}", limit));
}

void Output::LeftOut(std::string_view id, std::string_view tag, std::string_view description) {
    gerador.AddAlert(id, tag, description, "Valor omitido: não previsto no leiaute " + version_);
}

// The call has a side effect, so callers must make it even for layouts that cannot take the value.
// Filled in an older note gives an alert and false; empty gives false silently.
bool Output::NewIn310(std::string_view id, std::string_view tag, bool filled, std::string_view description) {
    if (filled && !from310)
        LeftOut(id, tag, description);
    return filled && from310;
}

// Text made only of blanks counts as empty.
bool IsFilled(std::string_view text) {
    return !platform::TrimmedView(text).empty();
}

} // namespace emissor::core::writing
