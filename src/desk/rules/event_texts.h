// The limits that the authority's layout sets on the texts a clerk types for an event, told before anything is sent.
#pragma once

#include <string>
#include <string_view>

namespace emissor::desk {

/// What the clerk is told of a cancellation's justification that the layout refuses (15 to 255 characters), or the
/// empty text when it fits. The blanks around the text do not count: the note's writer leaves them out. The document,
/// when given ("nº 12 (chave ...)"), is named after the justification's name, so that the clerk knows which it is.
std::string CancellationJustificationRefusal(std::string_view justification, std::string_view document = {});

/// The same for the justification of a manifest's cancellation (15 to 255 characters).
std::string ManifestCancellationJustificationRefusal(std::string_view justification, std::string_view document = {});

/// The same for the justification of a recipient who says that the operation was not carried out (15 to 255); the
/// document is named as "da NF-e de chave ...".
std::string NotCarriedOutJustificationRefusal(std::string_view justification, std::string_view document = {});

/// The same for the justification of a range of numbers voided (15 to 255), given as it is sent.
std::string VoidingJustificationRefusal(std::string_view justification);

/// "nº 12 (chave 3514...)", or the number alone when there is no key.
std::string DocumentName(std::string_view number, std::string_view key);

/// The same for the text of a correction letter (15 to 1000 characters, its line breaks counted).
std::string CorrectionTextRefusal(std::string_view correction);

} // namespace emissor::desk
