#include "support/judges.h"

#include "platform/files.h"
#include "platform/paths.h"
#include "platform/process.h"

#include <cstdlib>

namespace emissor::test {
namespace {

testing::AssertionResult Accepts(std::vector<std::string> command, std::string_view xml) {
    const platform::TemporaryFolder folder;
    command.push_back(folder.Path("document.xml"));
    platform::AppendToFile(command.back(), xml);
    const auto result = platform::RunProgram(command);
    if (result.exitStatus == 0)
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << result.errors << xml.substr(0, 4000);
}

} // namespace

std::string OfficialSchemas() {
    const char* folder = std::getenv("EMISSOR_SCHEMAS");
    return platform::WithTrailingSeparator(folder ? folder : "");
}

testing::AssertionResult PassesSchema(std::string_view xml, std::string_view schemaFile) {
    return Accepts(
        {"xmllint", "--noout", "--nonet", "--schema", platform::NativePath(OfficialSchemas().append(schemaFile))}, xml);
}

testing::AssertionResult SignatureVerifies(std::string_view xml, const std::string& signedElement,
                                           const std::string& rootPemFile) {
    return Accepts({"xmlsec1", "--verify", "--id-attr:Id", signedElement, "--trusted-pem", rootPemFile}, xml);
}

testing::AssertionResult SignatureVerifies(std::string_view xml, const std::string& signedElement,
                                           const std::string& rootPemFile, std::string_view signedDocument) {
    const std::string signature =
        "(//*[local-name()='" + std::string(signedDocument) + "'])[1]/*[local-name()='Signature']";
    return Accepts(
        {"xmlsec1", "--verify", "--id-attr:Id", signedElement, "--trusted-pem", rootPemFile, "--node-xpath", signature},
        xml);
}

} // namespace emissor::test
