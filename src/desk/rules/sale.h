// What is sold, by whom and to whom, and what the user chose in the issue dialog: all that a note is made from.
#pragma once

#include "desk/rules/rows.h"

namespace emissor::desk {

/// A note that cannot be made from its order.
struct EOrderError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

/// The emitter's row and the order's, which holds the recipient.
struct Parties {
    Row emitter;
    Row order;

    bool InState() const;
    bool CompanyRecipient() const;
    bool SimplesEmitter() const;
    std::string EmitterUF() const { return emitter.AsString("UF"); }
    std::string RecipientUF() const { return order.AsString("UF"); }

    /// The item columns that this destination and this kind of recipient use.
    std::string_view CfopColumn() const;
    std::string_view IcmsRateColumn() const;
};

struct IssueChoices {
    /// "Nota para Filial": invoices 60 % of the branch cost.
    bool branchNote = false;
    /// Whether the firm invoices only each item's CAT percentage of its price.
    bool emitterCAT = false;
    std::string operationNature;
    std::string transporter;
    std::string plate;
    std::string plateUF;
    std::string transporterDocument;
    std::string species;
    std::string brand;
    std::string numbering;
    /// The key of the note that a complementary one completes.
    std::string referencedKey;
    int number = 0;
    /// The positions in the dialog's lists.
    int entryExitIndex = 0; ///< exit, entry
    int purposeIndex = 0;   ///< normal, complementary, adjustment, return
    int freightIndex = 0;   ///< by the emitter, by the recipient
    int volumes = 0;
    core::Currency discountPercent;
    /// In kilograms.
    core::Currency netWeight;
    core::Currency grossWeight;
    std::vector<std::string> information;
};

inline constexpr int kComplementaryPurpose = 1;

/// What a note takes from the installation that issues it.
struct IssueContext {
    core::TDateTime now;
    /// Whether the linked DANFE prints in portrait.
    bool portrait = true;
    std::string hostVersion;
    /// The setting Origin2EmitterCNPJs.
    std::vector<std::string> origin2EmitterCNPJs;
};

} // namespace emissor::desk
