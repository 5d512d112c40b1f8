/*
 * Writes a sample note for each supported pair of model and layout, checks it against the official
 * schema, then reads it back and expects the same text again.
 */
#include "fixtures/sample_note.h"
#include "support/judges.h"

#include <fmt/format.h>

namespace emissor::test {
namespace {

TEST(NFeLayouts, SampleNotesPassTheirSchema) {
    SKIP_WITHOUT_OFFICIAL_SCHEMAS();
    for (const auto& [model, layout] : {std::pair{55, 2.0}, {55, 3.0}, {55, 3.1}, {65, 3.0}, {65, 3.1}}) {
        auto note = SampleNote({.model = model, .layout = layout});
        // The schema checked is that of a note with its protocol, so both parts must be present.
        AddPlaceholderSignature(note);
        AddPlaceholderProtocol(note);
        const std::string xml = WriteNote(note);
        EXPECT_TRUE(PassesSchema(xml, fmt::format("procNFe_v{:.2f}.xsd", layout)));
        auto copy = ReadNote(xml);
        EXPECT_EQ(WriteNote(copy), xml);
    }
}

} // namespace
} // namespace emissor::test
