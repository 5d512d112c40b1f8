// What the group writers of an NF-e share: the XML writer, the layout in force and the usual shapes of a field.
#pragma once

#include "core/nfe/nfe_writer.h"

#include <string>
#include <string_view>

namespace emissor::core::writing {

inline constexpr int kOptional = 0;
inline constexpr int kRequired = 1;

/// A field that was just written, for the checks that follow it.
struct WrittenField {
    TGerador& gerador;
    std::string_view id;
    std::string_view tag;
    std::string_view description;

    void Expect(bool holds, std::string_view message = kAlertInvalid) const {
        if (!holds)
            gerador.AddAlert(id, tag, description, message);
    }
};

class Output {
public:
    TGerador& gerador;
    const TNFeWOpcoes& options;
    const TDateTime today;
    /// Whether the note's layout is at least 2.00, 3.00 and 3.10.
    const bool from200;
    const bool from300;
    const bool from310;

    Output(TGerador& writer, const TNFeWOpcoes& writerOptions, const TInfNFe& infNFe, TDateTime now);
    /// For another document of the national layout, whose groups take the forms of the newest NF-e layout.
    Output(TGerador& writer, const TNFeWOpcoes& writerOptions, TDateTime now, std::string version);

    void Open(std::string_view tag, std::string_view id = {});
    void Close(std::string_view name);
    /// Sends the fields that follow to an enclosing group's line of the TXT output.
    void ReturnTo(std::string_view id) { gerador.IDNivel = id; }

    WrittenField Field(TXmlFieldKind kind, std::string_view id, std::string_view tag, int minimum, int maximum,
                       int occurrence, const FieldValue& value, std::string_view description);
    WrittenField Text(std::string_view id, std::string_view tag, int minimum, int maximum, int occurrence,
                      std::string_view value, std::string_view description);
    WrittenField Integer(std::string_view id, std::string_view tag, int minimum, int maximum, int occurrence, int value,
                         std::string_view description);
    void Date(std::string_view id, std::string_view tag, int occurrence, TDateTime value, std::string_view description);
    /// Money: two places.
    void Amount(std::string_view id, std::string_view tag, int occurrence, Currency value,
                std::string_view description);
    /// A percentage: four places from layout 3.10 on, two before.
    void Rate(std::string_view id, std::string_view tag, int occurrence, Currency value, std::string_view description);
    /// A state's two letters and an access key, both mandatory and checked.
    void State(std::string_view id, std::string_view tag, std::string_view value, std::string_view description);
    void AccessKey(std::string_view id, std::string_view tag, std::string_view value, std::string_view description);

    /// Alerts when a group repeats more often than the layout allows.
    void Limit(std::string_view id, std::string_view tag, int count, int limit, std::string_view description);
    /// Alerts that a value was left out because this layout has no place for it.
    void LeftOut(std::string_view id, std::string_view tag, std::string_view description);
    /// Whether to write something that came with layout 3.10. In an older note it is left out, with an alert if filled.
    bool NewIn310(std::string_view id, std::string_view tag, bool filled, std::string_view description);

private:
    std::string version_;
};

bool IsFilled(std::string_view text);

} // namespace emissor::core::writing
