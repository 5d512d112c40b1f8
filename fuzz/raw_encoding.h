// The bytes in which a document's text may come: in another encoding than UTF-8, after a byte order mark, under a
// label that says what its bytes are or something else. A parser that honours the declaration reads the same text from
// each faithful form, and refuses or reads other characters from the others.
#pragma once

#include <random>
#include <string>
#include <string_view>

namespace emissor::fuzz {

/// The text as UTF-8 without a byte order mark, its declaration's label, when it has one, made "UTF-8": the form in
/// which the other changes take it. UTF-16 after its mark is decoded; other bytes that are not UTF-8 are taken as
/// Latin-1.
std::string Undressed(std::string_view bytes);

/// The UTF-8 text in other bytes: another label, a byte order mark, another encoding; each faithful or not.
std::string Dressed(std::string_view text, std::mt19937_64& random);

} // namespace emissor::fuzz
