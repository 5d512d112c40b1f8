// Outside programs that pass judgement on what the project writes.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace emissor::test {

/// The folder that EMISSOR_SCHEMAS names, with its trailing separator; empty when the official XSDs are not installed.
std::string OfficialSchemas();

/// Asks xmllint whether the text is valid under an official schema, such as "nfe_v3.10.xsd".
testing::AssertionResult PassesSchema(std::string_view xml, std::string_view schemaFile);

/// Asks xmlsec1 whether the text's first signature holds, over the element whose Id it names, and leads to that root.
testing::AssertionResult SignatureVerifies(std::string_view xml, const std::string& signedElement,
                                           const std::string& rootPemFile);
/// The same for the signature that closes the first element of that name, where a text holds several documents.
testing::AssertionResult SignatureVerifies(std::string_view xml, const std::string& signedElement,
                                           const std::string& rootPemFile, std::string_view signedDocument);

} // namespace emissor::test

#define SKIP_WITHOUT_OFFICIAL_SCHEMAS()                                                                                \
    if (::emissor::test::OfficialSchemas().empty())                                                                    \
    GTEST_SKIP() << "EMISSOR_SCHEMAS does not name the folder of the official schemas"
