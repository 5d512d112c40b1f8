/*
 * Exercises an in-memory table of typed fields and the XML packet it can be carried in. One
 * fixture of four rows feeds the tests of conversion, sorting, searching and editing, and the same
 * rows are then written to a packet, read back and compared value by value. Packets that are cut
 * short or do not fit their own field list must raise instead of giving a partial table.
 */
#include "platform/data_packet.h"
#include "platform/data_set.h"

#include <gmock/gmock.h>

namespace emissor::platform {
namespace {

using enum FieldKind;
using testing::ElementsAre;

// The rows mix input types on purpose: text "9" goes into an Integer field and a date text into a
// DateTime field. Codes 9 and 11 share the balance 3 so that a sort needs its second key, and
// fields left out of a row stay null.
DataSet Customers() {
    DataSet data({{"CODIGO", Integer}, {"NOME"}, {"SALDO", Float}, {"CADASTRO", DateTime}});
    data.Append({{"CODIGO", 10}, {"NOME", "Zélia"}, {"SALDO", 0.1}, {"CADASTRO", 42072.5}});
    data.Append({{"CODIGO", "9"}, {"NOME", "ÁLVARO"}, {"SALDO", 3}, {"CADASTRO", "2015-03-10"}});
    data.Append({{"CODIGO", 11}, {"SALDO", 3}});
    data.Append({{"CODIGO", 8}, {"NOME", "bento"}, {"SALDO", -1.5}});
    return data;
}

std::vector<std::string> Column(const DataSet& data, std::string_view field) {
    std::vector<std::string> values;
    for (const auto row : data)
        values.push_back(row.AsString(field));
    return values;
}

TEST(DataSet, ConvertsValuesAndRefusesWhatItCannotRead) {
    DataSet data = Customers();
    // A DateTime number counts days, so the .5 in 42072.5 becomes 12:00:00. The lower-case field
    // name still finds CADASTRO, and a null reads as empty text.
    EXPECT_THAT(Column(data, "cadastro"), ElementsAre("2015-03-09 12:00:00", "2015-03-10 00:00:00", "", ""));
    // Reading -1.5 as an integer rounds it to -2; truncation would give -1.
    EXPECT_EQ(data.RowAt(3).AsInteger("SALDO"), -2);
    EXPECT_TRUE(data.RowAt(2).IsNull("NOME"));
    EXPECT_THROW(data.Current().AsInteger("NOME"), EDataSetError);
    EXPECT_THROW(data.Current().AsString("CIDADE"), EDataSetError);
    EXPECT_THROW(data.RowAt(4), EDataSetError);

    data.Clear();
    // A cleared set is still open, so its current row reads as empty text, while a closed one
    // raises even on begin().
    EXPECT_EQ(data.Current().AsString("NOME"), "");
    data.Close();
    EXPECT_THROW(data.First(), EDataSetError);
    EXPECT_THROW(data.begin(), EDataSetError);
}

TEST(DataSet, SortsLocatesAndEditsByPosition) {
    DataSet data = Customers();
    data.SortBy({"NOME"});
    // The null name comes first, and Á sorts beside A with case ignored. Plain byte order would
    // give Zélia, bento, ÁLVARO.
    EXPECT_THAT(Column(data, "NOME"), ElementsAre("", "ÁLVARO", "bento", "Zélia"));
    data.SortBy({"SALDO", "CODIGO"}, true);
    // Descending applies to both keys: the tie at 3 puts 11 before 9, then come 0.1 and -1.5.
    EXPECT_THAT(Column(data, "CODIGO"), ElementsAre("11", "9", "10", "8"));

    ASSERT_TRUE(data.Locate("CODIGO", "10"));
    // The text "10" matched an Integer field, but text itself is matched with its case. The failed
    // search must leave the position on code 10, because the next line edits there.
    EXPECT_FALSE(data.Locate("NOME", "BENTO"));
    data.Set(data.Position(), "NOME", "Zuleide");
    // The new name stays in third place: an edit does not sort the rows again.
    EXPECT_THAT(Column(data, "NOME"), ElementsAre("", "ÁLVARO", "Zuleide", "bento"));
}

TEST(DataPacket, CarriesEveryValueUnchanged) {
    DataSet data = Customers();
    // Each text is one that XML tends to lose or forbid: empty against null, blanks alone, markup,
    // a CR that parsers normalise away, and control characters outside XML 1.0.
    for (const std::string_view text : {"", "  ", "<a href=\"x\">&amp;]]>", "um\r\ndois", "\x01\x1b"})
        data.Append({{"NOME", text}});

    const DataSet read = ReadDataPacket(WriteDataPacket(data));
    ASSERT_EQ(read.Fields(), data.Fields());
    ASSERT_EQ(read.RecordCount(), data.RecordCount());
    // Values are compared instead of AsString, which reads a null and an empty text alike.
    for (int row = 0; row < data.RecordCount(); ++row)
        for (int field = 0; field < 4; ++field)
            EXPECT_EQ(read.RowAt(row).Value(field), data.RowAt(row).Value(field)) << row << ", " << field;
}

TEST(DataPacket, ReadsTheHostsCodePageAndRefusesBrokenPackets) {
    const std::string head = "<table><field name='A' kind='text'/>";
    // The byte C3 is Ã in windows-1252, but in UTF-8 it would be a lead byte with no valid
    // follower, so the declared encoding must be honoured.
    const std::string latin =
        "<?xml version='1.0' encoding='windows-1252'?>" + head + "<row><v>N\xC3O</v></row></table>";
    EXPECT_EQ(ReadDataPacket(latin).Current().AsString("A"), "NÃO");

    // In order: no text, another root, no fields, an unclosed table, too few values, too many
    // values, an odd count of hex digits, and a document type declaration.
    for (const std::string& packet : std::vector<std::string>{
             "", "<html/>", "<table/>", head + "<row><v>1</v></row>", head + "<row/></table>",
             head + "<row><v>1</v><v>2</v></row></table>", head + "<row><hex>4</hex></row></table>",
             "<!DOCTYPE table [<!ENTITY e 'x'>]>" + head + "</table>"})
        EXPECT_THROW(ReadDataPacket(packet), EDataSetError) << packet;
}

} // namespace
} // namespace emissor::platform
