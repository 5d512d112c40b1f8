/*
 * Checks access keys, taxpayer and place numbers, state registrations and time offsets. SomeNote
 * supplies one set of fields that the key tests build from, change one field at a time and compare
 * with the key again. Bad samples mostly differ from a good one in a single part, so a failure
 * points to the rule that broke.
 */
#include "core/identifiers.h"

#include "core/access_key.h"
#include "core/errors.h"
#include "core/states.h"
#include "platform/files.h"
#include "platform/text.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>

namespace emissor::core {
namespace {

// The issuer keeps its punctuation, which the builder has to strip. These fields give 35, 1503,
// 11222333000181, 55, 001, 000000123, 1, 12345678 and the check digit 1, behind the prefix NFe.
AccessKeyFields SomeNote() {
    return {.cUF = 35,
            .cNF = 12345678,
            .model = 55,
            .series = 1,
            .number = 123,
            .emissionForm = 1,
            .emissionDate = TDateTime::From({2015, 3, 9}),
            .issuerCNPJ = "11.222.333/0001-81"};
}

// Builds the key of SomeNote with one integer field replaced, chosen by a member pointer.
std::string KeyWith(int AccessKeyFields::*field, int value) {
    AccessKeyFields fields = SomeNote();
    fields.*field = value;
    // Starting from a filled text shows that a failed build clears the key instead of leaving the
    // earlier one in place.
    std::string key = "stale";
    const bool built = BuildAccessKey(key, fields);
    EXPECT_EQ(built, !key.empty());
    return key;
}

TEST(AccessKey, IsBuiltAndTakenApart) {
    std::string key;
    ASSERT_TRUE(BuildAccessKey(key, SomeNote()));
    EXPECT_EQ(key, "NFe35150311222333000181550010000001231123456781");
    EXPECT_EQ(CNFFromAccessKey(key, 3.1), 12345678);
    EXPECT_EQ(CheckDigitFromAccessKey(key), key.back() - '0');

    ASSERT_TRUE(BuildAccessKeyPre200(key, SomeNote()));
    // The older form has no digit for the emission form, so the code is nine digits wide. It
    // starts at 37: 3 for the prefix, then 2 + 4 + 14 + 2 + 3 + 9. The version passed to
    // CNFFromAccessKey decides which of the two places is read.
    EXPECT_EQ(key.substr(37, 9), "012345678");
    EXPECT_EQ(CNFFromAccessKey(key, 1.1), 12345678);
    EXPECT_THROW(CNFFromAccessKey("NFe35", 2), EConvertError);
    EXPECT_THROW(CheckDigitFromAccessKey(""), EConvertError);
}

TEST(AccessKey, TheNumericCodeMayBeARequest) {
    const auto code = [](int request) { return CNFFromAccessKey(KeyWith(&AccessKeyFields::cNF, request), 2); };
    EXPECT_EQ(code(kZeroNumericCode), 0);
    // A derived code depends on the note's fields alone, so this number must stay the same from
    // run to run.
    EXPECT_EQ(code(kDerivedNumericCode), 81837610);
    std::set<int> drawn;
    for (int i = 0; i < 20; ++i)
        drawn.insert(code(kRandomNumericCode));
    // A few equal draws are tolerated, since random codes may collide; a generator that starts
    // afresh for each key would give far fewer distinct ones.
    EXPECT_GT(drawn.size(), 15) << "notes of one batch must not share a code";
}

TEST(AccessKey, FailsForAFieldThatDoesNotFit) {
    EXPECT_NE(KeyWith(&AccessKeyFields::number, 999'999'999), "");
    // Ten digits do not fit the nine places of the number. The build fails rather than cutting
    // digits off, which would give the key of another note.
    EXPECT_EQ(KeyWith(&AccessKeyFields::number, 1'000'000'000), "");
    EXPECT_EQ(KeyWith(&AccessKeyFields::series, 1000), "");
    EXPECT_EQ(KeyWith(&AccessKeyFields::series, -100), "");
    EXPECT_EQ(KeyWith(&AccessKeyFields::cNF, -3), "");
}

TEST(AccessKey, IsCheckedPartByPart) {
    // Computes the check digit for whatever head it is given. A wrong state or month therefore
    // comes with a fitting digit, and the key can be refused only for that part. The fixed tail is
    // model 55, series 001, number 000000123, form 1 and code 12345678.
    const auto completed = [](const std::string& head) {
        const std::string body = head + "55001000000123112345678";
        int digit = 0;
        EXPECT_TRUE(AccessKeyCheckDigit(digit, body));
        return body + std::to_string(digit);
    };
    std::string key = completed("NFe 35 1503 11222333000181");
    EXPECT_TRUE(IsValidAccessKey(key));
    EXPECT_FALSE(IsValidAccessKey(key + "0"));
    // Flipping the lowest bit turns one digit into its neighbour, such as 8 into 9, so the key
    // stays numeric and only its check digit is wrong.
    key.back() ^= 1;
    EXPECT_FALSE(IsValidAccessKey(key));
    // In turn: a state code that does not exist, month 13, month 00, and a CPF filled up with
    // zeros where IsValidAccessKey wants a CNPJ.
    for (const char* head :
         {"10 1503 11222333000181", "35 1513 11222333000181", "35 1500 11222333000181", "35 1503 52998224725000"})
        EXPECT_FALSE(IsValidAccessKey(completed(head))) << head;
}

TEST(AccessKey, IsComparedWithItsDocumentsFieldsPlaceByPlace) {
    std::string key;
    ASSERT_TRUE(BuildAccessKey(key, SomeNote()));
    const int digit = key.back() - '0';
    EXPECT_EQ(FirstFieldOutsideKey(key, SomeNote(), digit), std::nullopt);

    // Gives a copy of SomeNote with one change, so each case differs from the key in a single
    // field.
    const auto changed = [](auto change) {
        AccessKeyFields fields = SomeNote();
        change(fields);
        return fields;
    };
    // The key holds only year and month of the date, so the case moves the note to April. The
    // number 1000000123 ends in the nine digits that the key holds; comparing after a cut to nine
    // places would miss the difference.
    const struct {
        const char* what;
        AccessKeyFields fields;
        int digit;
        const char* field; ///< empty when the key is the fields'
        const char* inFields;
        const char* inKey;
    } cases[] = {
        {"another state", changed([](auto& f) { f.cUF = 33; }), digit, "cUF", "33", "35"},
        {"another month", changed([](auto& f) {
             f.emissionDate = TDateTime::From({2015, 4, 1});
         }),
         digit, "dEmi", "1504", "1503"},
        {"another issuer", changed([](auto& f) { f.issuerCNPJ = "52998224725"; }), digit, "CNPJ", "52998224725000",
         "11222333000181"},
        {"a number too long for its place", changed([](auto& f) { f.number = 1'000'000'123; }), digit, "nNF",
         "1000000123", "000000123"},
        {"another code", changed([](auto& f) { f.cNF = 12345679; }), digit, "cNF", "12345679", "12345678"},
        {"another check digit", SomeNote(), (digit + 1) % 10, "cDV", "", ""},
    };
    for (const auto& sample : cases) {
        SCOPED_TRACE(sample.what);
        // The caller supplies the name under which a differing date is reported, here dEmi.
        const auto differs = FirstFieldOutsideKey(key, sample.fields, sample.digit, {.date = "dEmi"});
        ASSERT_TRUE(differs.has_value());
        EXPECT_EQ(differs->field, sample.field);
        // For the check digit only the field name is compared, as that case lists no texts.
        if (*sample.inFields) {
            EXPECT_EQ(differs->inFields, sample.inFields);
            EXPECT_EQ(differs->inKey, sample.inKey);
        }
    }

    // A CPF takes the issuer's place followed by zeros, as the key builder puts it; a code of zero is the code 0.
    const AccessKeyFields person = changed([](auto& f) {
        f.issuerCNPJ = "529.982.247-25";
        f.cNF = kZeroNumericCode;
    });
    ASSERT_TRUE(BuildAccessKey(key, person));
    EXPECT_EQ(FirstFieldOutsideKey(key, person, key.back() - '0'), std::nullopt);
}

TEST(Identifiers, TaxpayerNumbers) {
    EXPECT_TRUE(IsValidCNPJ("11222333000181"));
    EXPECT_TRUE(IsValidCPF("52998224725"));
    // Repeated digits are not refused. The nine ones weighted 10 down to 2 sum to 54, 54 mod 11 is
    // 10 and 11 - 10 gives the digit 1; the second digit comes out as 1 too.
    EXPECT_TRUE(IsValidCPF("11111111111"));
    EXPECT_TRUE(IsValidSuframaRegistration("100698107"));
    // Each text goes through all three validators, so none may accept what was meant for another.
    // The first two CNPJs differ from the good one in one check digit each.
    for (const char* text :
         {"11222333000171", "11222333000180", "52998224735", "52998224724", "100698108", "529.982.247", ""})
        EXPECT_FALSE(IsValidCNPJ(text) || IsValidCPF(text) || IsValidSuframaRegistration(text)) << text;
}

TEST(Identifiers, PlacesAndServices) {
    // 2201919 is accepted although the usual digit for 220191 is 1, and 2201911, which has that
    // digit, is refused below. Such exceptions have to be listed by the validator.
    for (const int code : {3550308, 2201919, 9999999})
        EXPECT_TRUE(IsValidMunicipalityCode(code)) << code;
    // A fitting check digit is not enough: 3500006 and 1050301 both have one, but the first has no
    // municipality number and the second names state 10.
    for (const int code : {3550309, 2201911, 3500006, 1050301, 355030, 35503080, 0, -3550308})
        EXPECT_FALSE(IsValidMunicipalityCode(code)) << code;
    // The result has three values and must not be used as a bool, because -1 would count as true.
    // For 105 the sum 5*2 + 0*3 + 1*4 is 14, 14 mod 11 is 3 and the digit is 8, so 1059 gives -1.
    // 1023 has its fitting digit and still gives 0.
    for (const auto& [code, result] : {std::pair{1058, 1}, {132, 1}, {1504, 1}, {0, 0}, {1023, 0}, {1059, -1}})
        EXPECT_EQ(IsValidCountryCode(code), result) << code;
    EXPECT_TRUE(IsValidServiceListCode(713));
    EXPECT_FALSE(IsValidServiceListCode(714));
}

TEST(Identifiers, EveryRealMunicipalityIsAccepted) {
    const char* file = std::getenv("EMISSOR_MUNICIPALITIES");
    // The list is optional, so its absence skips the test instead of failing it.
    if (!file || !platform::FileExists(file))
        GTEST_SKIP() << "EMISSOR_MUNICIPALITIES does not name the list of municipalities";
    int checked = 0;
    for (const std::string& line : platform::SplitLines(platform::ReadFile(file)))
        if (const auto code = platform::ParseInteger(line.substr(0, 7))) {
            EXPECT_TRUE(IsValidMunicipalityCode(static_cast<int>(*code))) << line;
            ++checked;
        }
    // Without this floor an empty file or one of another format would pass with nothing checked.
    EXPECT_GT(checked, 5000);
}

TEST(StateRegistration, EachStateAcceptsItsOwnExampleAndRefusesAWrongDigit) {
    const std::pair<const char*, std::string> examples[] = {
        {"AC", "01.004.823/001-12"},  {"AL", "240000048"},        {"AP", "03.012.345-9"},
        {"AM", "04.293.368-4"},       {"BA", "123456-63"},        {"BA", "612345-57"},
        {"CE", "06000001-5"},         {"DF", "073.00001.001-09"}, {"ES", "999999990"},
        {"GO", "10.987.654-7"},       {"MA", "120000385"},        {"MT", "0013000001-9"},
        {"MS", "283115947"},          {"MG", "062.307.904/0081"}, {"PA", "15-999999-5"},
        {"PB", "06000001-5"},         {"PR", "123.45678-50"},     {"PE", "0321418-40"},
        {"PE", "18.1.001.0000004-9"}, {"PI", "012345679"},        {"RJ", "99.999.99-3"},
        {"RN", "20.040.040-1"},       {"RN", "20.0.040.040-0"},   {"RS", "224/3658792"},
        {"RO", "101.62521-3"},        {"RO", "0000000062521-3"},  {"RR", "24006628-1"},
        {"SC", "251.040.852"},        {"SE", "27123456-3"},       {"TO", "29022783-6"}};
    // The pair is copied because the loop changes the registration.
    for (auto [sigla, registration] : examples) {
        EXPECT_TRUE(IsValidStateRegistration(registration, sigla)) << sigla << ' ' << registration;
        // The last character becomes 5, or 6 where it was 5, so it is sure to differ from the
        // right digit.
        registration.back() = registration.back() == '5' ? '6' : '5';
        EXPECT_FALSE(IsValidStateRegistration(registration, sigla)) << sigla << ' ' << registration;
    }
}

TEST(StateRegistration, SpecialCases) {
    // The AP rows lie on both sides of the borders where the constants of the digit change.
    // 03017000 sums to 65, plus 5 is 70, remainder 4, digit 7. 03017001 sums to 67, plus 9 is 76,
    // remainder 10, digit 1.
    const struct {
        const char* registration;
        const char* sigla;
        bool valid;
    } cases[] = {
        {"isento ", "XX", true},
        {"EM ANDAMENTO", "EX", true},
        {"", "EX", true},
        {"00000000000000", "EX", true},
        {"1", "EX", false},
        {"", "SP", false},
        {"NAO TEM", "SP", false},
        {"-", "AP", false},
        {"0099999993", "RJ", false},
        {"99999993", "rj", false},
        {"110.042.490.114", "SP", true},
        {"P-01100424.3/002", "SP", true},
        {"110.042.491.114", "SP", false},
        {"030170007", "AP", true},
        {"030170011", "AP", true},
        {"030190231", "AP", true},
        {"030123459", "A1", false},
    };
    for (const auto& [registration, sigla, valid] : cases)
        EXPECT_EQ(IsValidStateRegistration(registration, sigla), valid) << sigla << ' ' << registration;
}

TEST(States, CodesAndSiglas) {
    EXPECT_EQ(UFCodeToSigla(35), "SP");
    // Code 91 is read as DF, but DF is written as 53, so the two functions are not exact inverses.
    EXPECT_EQ(UFCodeToSigla(91), "DF");
    EXPECT_EQ(UFCodeToSigla(10), "");
    EXPECT_EQ(UFSiglaToCode("DF"), 53);
    EXPECT_EQ(UFSiglaToCode("sp"), 0);
    // EX counts as a valid sigla and yet has no state code; 0 is therefore no proof of a wrong
    // sigla.
    EXPECT_EQ(UFSiglaToCode("EX"), 0);
    EXPECT_TRUE(IsValidUFSigla("EX"));
}

TEST(States, OffsetsFollowSummerTimeUntil2019) {
    // Summer time starts at midnight of its first day and still holds at midnight of its last,
    // when noon is already back at -03:00. The end differs by year: 25 February 2012 is inside, 17
    // February 2014 is not. A state code such as 91 works like a sigla, and an empty one gives
    // -03:00.
    const struct {
        const char* sigla;
        CivilTime moment;
        const char* offset;
    } cases[] = {
        {"SP", {2014, 10, 18, 23, 59, 59}, "-03:00"},
        {"SP", {2014, 10, 19}, "-02:00"},
        {"SP", {2015, 2, 22}, "-02:00"},
        {"SP", {2015, 2, 22, 12}, "-03:00"},
        {"SP", {2012, 2, 25}, "-02:00"},
        {"SP", {2014, 2, 17}, "-03:00"},
        {"SP", {2019, 2, 16}, "-02:00"},
        {"SP", {2019, 12, 1}, "-03:00"},
        {"MT", {2015, 1, 1}, "-03:00"},
        {"AM", {2015, 1, 1}, "-04:00"},
        {"AC", {2015, 1, 1}, "-05:00"},
        {"BA", {2015, 1, 1}, "-03:00"},
        {"91", {2015, 1, 1}, "-02:00"},
        {"", {1, 1, 1}, "-03:00"},
        {"EX", {2015, 1, 1}, ""},
    };
    for (const auto& [sigla, moment, offset] : cases)
        EXPECT_EQ(UTCOffsetForUF(sigla, TDateTime::From(moment)), offset) << sigla << ' ' << TDateTime::From(moment);
}

} // namespace
} // namespace emissor::core
