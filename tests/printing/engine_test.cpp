/*
 * Feeds small templates and rows to the report engine and compares the text of the resulting PDF.
 * Run does the whole path: Load wraps the bands in a page, Prepare lays them out with the rows of
 * `notes_`, and the pages are exported and read back. Rows therefore have to be appended before
 * Run or Prepare. The tests cover expressions, grouping, page breaks, numbering, the program's
 * hooks and the messages for faulty templates.
 */
#include "paper_test.h"

#include <fmt/format.h>

namespace emissor::printing {
namespace {

using platform::FieldKind;
using test::Raises;

class EngineTest : public test::PaperTest {
protected:
    EngineTest() { report_.AddDataSet("Notas", notes_); }

    /// On paper that takes eight lines of text.
    void Load(std::string_view bands, std::string_view declarations = {}) {
        // Of the height of 44 the two margins of 5 leave 34 for the bands. The page breaks
        // expected below depend on these numbers.
        report_.LoadFromText(
            fmt::format(R"(<report>{}<page width="100" height="44" margin-x="5" margin-y="5">{}</page></report>)",
                        declarations, bands));
    }

    test::Pdf Run(std::string_view bands, std::string_view declarations = {}) {
        Load(bands, declarations);
        report_.Prepare();
        return Exported(report_);
    }

    // Numbered words make a lost, doubled or misplaced one visible: Words(3) is `w1 w2 w3`.
    static std::string Words(int count) {
        std::string words = "w1";
        for (int word = 2; word <= count; ++word)
            words += fmt::format(" w{}", word);
        return words;
    }

    // Declared before `report_` and so destroyed after it. The report refers to this set and does
    // not copy it: rows appended after the constructor still get printed.
    platform::DataSet notes_{{{"STATUS"}, {"TOTAL", FieldKind::Float}, {"DATA", FieldKind::Date}, {"OBS"}}};
    Report report_;
};

TEST_F(EngineTest, WorksOutExpressions) {
    notes_.Append({{"STATUS", "A"}, {"TOTAL", 1234.5}, {"DATA", core::TDateTime::From({2015, 3, 9}).ToDays()}});
    // DATA and OBS stay unset. The row counts in Sum, Count and Join, while plain fields print
    // from the first row.
    notes_.Append({{"STATUS", "B"}, {"TOTAL", 0.25}});
    // Several cases pin down precedence. 1234.5 + 0.25 - 1 - 1 is 1232,75 only when subtraction
    // groups from the left. `true or false and false` is Sim because `and` binds tighter, and `not
    // 1 = 2` negates the whole comparison. The quoted `]` in Join must not end the expression, and
    // the STATUS after it is still A, so walking the rows does not move the current one. An empty
    // OBS counts as false.
    const std::pair<const char*, const char*> cases[] = {
        {"[notas.total] [Notas.DATA] ([Notas.OBS])", "1234,5 09/03/2015 ()"},
        {"[Format(Notas.TOTAL, Decimals(3))] [Format(Notas.DATA, 'mm/yy')]", "1.234,500 03/15"},
        {"[Sum(Notas.TOTAL) - 1 - 1] em [Count(Notas)]", "1232,75 em 2"},
        {"[Join(Notas, Notas.STATUS + ']', '/')] [Notas.STATUS]", "A]/B] A"},
        {"[If(Notas.TOTAL > 200 and not Notas.OBS, 'sim', 'não')]", "sim"},
        {"[true or false and false] [not 1 = 2] [Notas.OBS != '']", "Sim Sim Não"},
        {"[Dobro]", "2469"},
    };
    for (const auto& [text, printed] : cases)
        EXPECT_EQ(Run(fmt::format("<band><text>{}</text></band>", text),
                      R"(<variable name="Dobro" value="Notas.TOTAL + Notas.TOTAL"/>)")
                      .Text(),
                  printed);
}

TEST_F(EngineTest, PrintsFieldTextAsItIs) {
    // Looks like expressions, tags, an entity and an unclosed call. Were field text evaluated a
    // second time, `[Page]` would become a number and `[Sum(` would raise.
    const std::string text = "[Page] <b>ofício</b> &amp; [Sum( 'x %1 \\";
    notes_.Append({{"OBS", text}});
    EXPECT_EQ(Run("<band><text>[Notas.OBS]</text></band>").Text(), text);
}

TEST_F(EngineTest, SumsEachGroupAndRepeatsItsHeaderOnTheNextPage) {
    // Two rows fall into the first group and six into the second, so the sums are 2 × 1000.1 =
    // 2.000,20, 6 × 1000.1 = 6.000,60 and 8.000,80 for all.
    for (int row = 0; row < 8; ++row)
        notes_.Append({{"STATUS", row < 2 ? "CANCELADA" : "EMITIDA"}, {"TOTAL", 1000.1}});
    const test::Pdf pdf = Run(R"(
        <title><text>Título</text></title>
        <page-footer><text>[Page]/[TotalPages]</text></page-footer>
        <data set="Notas" group-by="Notas.STATUS" mask=",0.00">
          <group-header><text>[Notas.STATUS]</text></group-header>
          <row><text>x</text></row>
          <group-footer><text>[Notas.STATUS]=[Sum(Notas.TOTAL)]</text></group-footer>
          <footer><text>Tudo=[Sum(Notas.TOTAL)]</text></footer>
        </data>)");
    // Exactly eight lines: title, header, two rows, group footer, the next header, one row and the
    // page footer. The repeated header takes a line of page 2, which leaves room for the other
    // five rows and both footers; the grand total moves to page 3.
    EXPECT_EQ(pdf.Text(1), "Título CANCELADA x x CANCELADA=2.000,20 EMITIDA x 1/3");
    EXPECT_EQ(pdf.Text(2), "EMITIDA x x x x x EMITIDA=6.000,60 2/3");
    EXPECT_EQ(pdf.Text(3), "Tudo=8.000,80 3/3");
    // Printing walks through all the rows and must put the set back on its first one.
    EXPECT_EQ(notes_.Position(), 0);
}

TEST_F(EngineTest, BreaksALongTextOverPagesWithoutLosingAWord) {
    notes_.Append({{"OBS", Words(400)}});
    // The short empty box beside the long text has to follow the row over each break without
    // adding any text.
    const test::Pdf pdf = Run(R"(<band><row border="all"><text>[Notas.OBS]</text><text size="7"/></row></band>)");
    EXPECT_GT(pdf.PageCount(), 3);
    EXPECT_EQ(pdf.Text(), Words(400));
    EXPECT_TRUE(pdf.IsLegible());
}

TEST_F(EngineTest, CarriesOnElsewhereWhatALimitedBoxCannotHold) {
    notes_.Append({{"OBS", Words(60)}});
    // The first box takes what fits into its height and ends with the mark. Rest gives the
    // remaining words, and the second band prints because that remainder is not empty.
    const std::string text = Run(R"x(
        <band><text name="Obs" max-height="9" more="(segue)">[Notas.OBS]</text></band>
        <band when="Rest(Obs)"><text>[Rest(Obs)]</text></band>)x")
                                 .Text();
    const std::size_t cut = text.find("(segue) ");
    ASSERT_NE(cut, std::string::npos);
    // `(segue) ` is 8 characters long with its blank. Taking it out must leave the 60 words in
    // order, with one blank at the cut.
    EXPECT_EQ(std::string(text).erase(cut, 8), Words(60));
}

TEST_F(EngineTest, NumbersEachAppendedDocumentByItselfAndDropsAllWhenOneFails) {
    Load(R"(<page-header><text>[Page]/[TotalPages]</text></page-header>
            <data set="Notas" rows-per-page="1"><row/></data>)");
    // One row per page makes the page count equal the row count: the first document has one page,
    // the second, prepared with two rows, has two. Its numbering starts again at 1/2.
    notes_.Append();
    report_.Prepare();
    notes_.Append();
    report_.Prepare(Report::Earlier::Keep);
    EXPECT_EQ(Exported(report_).Text(), "1/1 1/2 2/2");

    // A failure while appending also drops the pages kept from earlier runs, so no half-built job
    // can be printed.
    report_.OnBeforePrint = [](ReportObject&) { throw std::runtime_error("falhou"); };
    EXPECT_THAT([&] { report_.Prepare(Report::Earlier::Keep); }, Raises<std::runtime_error>("falhou"));
    EXPECT_TRUE(report_.Pages().empty());
}

TEST_F(EngineTest, LetsTheProgramSetVariablesAnswerThemAndHideObjects) {
    Load(R"(<band><text>[A] [B] [C]</text></band><band name="Faixa"><text>oculta</text></band>)",
         R"(<variable name="A" value="'modelo'"/><variable name="B" value="'modelo'"/>)");
    // Overrides the template's value for B, and the lower-case name shows that case does not
    // matter. A keeps its value from the template, and C, declared nowhere, is answered by
    // OnGetValue.
    report_.SetVariable("b", std::string("programa"));
    report_.OnGetValue = [](const std::string& name, Value& value) {
        if (name == "C")
            value = std::string("evento");
    };
    // Runs for every object, so it must set true for the others as well as false for the named
    // band.
    report_.OnBeforePrint = [&](ReportObject& object) { object.Visible = object.Name != "Faixa"; };
    report_.Prepare();
    EXPECT_EQ(Exported(report_).Text(), "modelo programa evento");
}

TEST_F(EngineTest, SaysWhatIsWrongWithATemplate) {
    const struct {
        std::string bands, declarations, message;
    } cases[] = {
        {"\n\n<band>", "", "linha 3: o XML está malformado"},
        {"<band><texto/></band>", "", "<texto> não é uma caixa nem um estilo"},
        {R"(<band><text widht="2"/></band>)", "", "não tem o atributo widht"},
        {R"(<band height="nan"/>)", "", "não é um número"},
        {"<band><text>[1 +]</text></band>", "", "falta um valor"},
        {"<band><text>[" + std::string(5000, '(') + "</text></band>", "", "longa demais"},
        {"<band><text>[Notas.NADA]</text></band>", "", "Notas.NADA, que não existe"},
        {R"(<data set="Nada"><row/></data>)", "", "conjunto de dados Nada"},
        {"<band><text>[Nada]</text></band>", "", "variável Nada"},
        {"<band><text>[V]</text></band>", R"(<variable name="V" value="V"/>)", "depende de si mesma"},
        {R"(<band><use part="P"/></band>)", R"(<part name="P"><use part="P"/></part>)", "aninhados demais"},
        {R"(<band><barcode height="90">1</barcode></band>)", "", "não cabe na página"},
        {R"(<page-header height="90"/>)", "", "não cabem na página"},
    };
    for (const auto& broken : cases)
        EXPECT_THAT([&] { Run(broken.bands, broken.declarations); }, Raises<EReportError>(broken.message));
    // A DOCTYPE is refused as such, so the external entity it declares never comes into play.
    EXPECT_THAT([&] { report_.LoadFromText(R"(<!DOCTYPE r [<!ENTITY e SYSTEM "file:///etc/passwd">]><report/>)"); },
                Raises<EReportError>("DOCTYPE"));
    EXPECT_THAT(platform::ListFiles(folder_.Path()), testing::IsEmpty());
}

} // namespace
} // namespace emissor::printing
