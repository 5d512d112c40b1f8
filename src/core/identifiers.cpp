/*
 * Decides whether taxpayer, place, country and service numbers are valid, using only fixed tables
 * and check-digit arithmetic. Taxpayer numbers and unlisted countries go through Mod11CheckDigit,
 * which expects nothing but digits, so callers test length and characters or build the digits
 * themselves before reaching it. Municipalities use a different sum, modulo 10, and service items
 * just a table.
 */
#include "core/identifiers.h"

#include "core/digits.h"
#include "core/states.h"

#include <algorithm>
#include <span>

namespace emissor::core {
namespace {

constexpr int kMunicipalityAbroad = 9999999;

/// Real municipalities whose code was issued with a wrong check digit.
constexpr int kIrregularMunicipalities[] = {2201919, 2202251, 2201988, 2611533, 3117836,
                                            3152131, 4305871, 5203939, 5203962};

/// The central bank's country codes. Seven of them do not satisfy the check digit.
constexpr int kCountries[] = {
    132,  175,  230,  310,  370,  400,  418,  434,  477,  531,  590,  639,  647,  655,  698,  728,  736,  779,  809,
    817,  833,  850,  876,  884,  906,  930,  973,  981,  1015, 1058, 1082, 1112, 1155, 1198, 1279, 1376, 1414, 1457,
    1490, 1504, 1508, 1511, 1538, 1546, 1589, 1600, 1619, 1635, 1651, 1694, 1732, 1775, 1830, 1872, 1902, 1937, 1953,
    1961, 1988, 1996, 2291, 2321, 2356, 2399, 2402, 2437, 2445, 2453, 2461, 2470, 2496, 2518, 2534, 2550, 2593, 2674,
    2712, 2755, 2810, 2852, 2895, 2917, 2933, 2976, 3018, 3050, 3093, 3131, 3174, 3255, 3298, 3310, 3344, 3379, 3417,
    3450, 3514, 3557, 3573, 3595, 3611, 3654, 3697, 3727, 3751, 3794, 3832, 3867, 3913, 3964, 3999, 4030, 4111, 4200,
    4235, 4260, 4278, 4316, 4340, 4383, 4405, 4421, 4456, 4472, 4499, 4502, 4525, 4553, 4588, 4618, 4642, 4677, 4723,
    4740, 4766, 4774, 4855, 4880, 4901, 4936, 4944, 4952, 4979, 4985, 4995, 5010, 5053, 5070, 5088, 5118, 5177, 5215,
    5258, 5282, 5312, 5355, 5380, 5428, 5452, 5487, 5517, 5568, 5665, 5738, 5754, 5762, 5800, 5860, 5894, 5932, 5991,
    6033, 6076, 6114, 6238, 6254, 6289, 6408, 6475, 6602, 6653, 6700, 6750, 6769, 6777, 6781, 6858, 6874, 6904, 6912,
    6955, 6971, 7005, 7056, 7102, 7153, 7285, 7315, 7358, 7370, 7412, 7447, 7480, 7501, 7544, 7560, 7595, 7641, 7676,
    7706, 7722, 7765, 7803, 7820, 7838, 7889, 7919, 7951, 8001, 8052, 8109, 8150, 8206, 8230, 8249, 8273, 8281, 8311,
    8338, 8451, 8478, 8486, 8508, 8583, 8630, 8664, 8702, 8737, 8885, 8907};

// The last two digits are the part behind the point, so 1401 is item 14.01. Gaps in the numbering,
// such as 714 and 715, are refused.
constexpr int kServiceListItems[] = {
    101,  102,  103,  104,  105,  106,  107,  108,  201,  302,  303,  304,  305,  401,  402,  403,  404,  405,
    406,  407,  408,  409,  410,  411,  412,  413,  414,  415,  416,  417,  418,  419,  420,  421,  422,  423,
    501,  502,  503,  504,  505,  506,  507,  508,  509,  601,  602,  603,  604,  605,  701,  702,  703,  704,
    705,  706,  707,  708,  709,  710,  711,  712,  713,  716,  717,  718,  719,  720,  721,  722,  801,  802,
    901,  902,  903,  1001, 1002, 1003, 1004, 1005, 1006, 1007, 1008, 1009, 1010, 1101, 1102, 1103, 1104, 1201,
    1202, 1203, 1204, 1205, 1206, 1207, 1208, 1209, 1210, 1211, 1212, 1213, 1214, 1215, 1216, 1217, 1302, 1303,
    1304, 1305, 1401, 1402, 1403, 1404, 1405, 1406, 1407, 1408, 1409, 1410, 1411, 1412, 1413, 1501, 1502, 1503,
    1504, 1505, 1506, 1507, 1508, 1509, 1510, 1511, 1512, 1513, 1514, 1515, 1516, 1517, 1518, 1601, 1701, 1702,
    1703, 1704, 1705, 1706, 1708, 1709, 1710, 1711, 1712, 1713, 1714, 1715, 1716, 1717, 1718, 1719, 1720, 1721,
    1722, 1723, 1724, 1801, 1901, 2001, 2002, 2003, 2101, 2201, 2301, 2401, 2501, 2502, 2503, 2504, 2601, 2701,
    2801, 2901, 3001, 3101, 3201, 3301, 3401, 3501, 3601, 3701, 3801, 3901, 4001};

// A linear search, so the tables need not stay sorted.
bool IsListed(std::span<const int> list, int code) {
    return std::ranges::find(list, code) != list.end();
}

// Needs at least one character, because it reads the last one; callers make sure of the length
// first.
bool EndsInCheckDigit(std::string_view digits, int largestWeight) {
    return Mod11CheckDigit(digits.substr(0, digits.size() - 1), 2, largestWeight) == digits.back() - '0';
}

// The first check digit is tested without the last character, and the second over everything
// before it, the first check digit included. Length and characters are tested earlier in the chain
// because the arithmetic relies on them.
bool HasTwoCheckDigits(std::string_view text, std::size_t size, int largestWeight) {
    return text.size() == size && IsAllDigits(text) && EndsInCheckDigit(text.substr(0, size - 1), largestWeight) &&
           EndsInCheckDigit(text, largestWeight);
}

} // namespace

// For "105" the sum is 5*2 + 0*3 + 1*4 = 14, the remainder 3 and the digit 8, as in country code
// 1058. An empty text gives 0. Characters are not checked, and a non-digit would simply distort
// the sum.
int Mod11CheckDigit(std::string_view digits, int firstWeight, int largestWeight) {
    // One division for the whole sum: a key's 43 digits weigh at most 43 * 9 * 9.
    long sum = 0;
    int weight = firstWeight;
    for (auto digit = digits.rbegin(); digit != digits.rend(); ++digit) {
        sum += (*digit - '0') * weight;
        // Starts over at 2 even when the first weight was 1.
        weight = weight < largestWeight ? weight + 1 : 2;
    }
    const long remainder = sum % 11;
    // Remainders 0 and 1 would give 11 and 10, which do not fit in one digit.
    return remainder < 2 ? 0 : static_cast<int>(11 - remainder);
}

bool IsValidCNPJ(std::string_view text) {
    return HasTwoCheckDigits(text, 14, 9);
}

bool IsValidCPF(std::string_view text) {
    // With a largest weight of 11 the weights never start over, since the second check digit
    // covers ten digits, weighted 2 to 11. A CNPJ has twelve or thirteen to cover and starts over
    // after 9.
    return HasTwoCheckDigits(text, 11, 11);
}

bool IsValidSuframaRegistration(std::string_view text) {
    // A shorter text leaves fewer than nine characters and fails the length test before any digit
    // is computed.
    const std::string_view digits = text.substr(0, 9);
    return digits.size() == 9 && IsAllDigits(digits) && EndsInCheckDigit(digits, 9);
}

bool IsValidMunicipalityCode(int code) {
    // Tested first because it would fail the sum below, which gives 6 as the last digit for
    // 999999.
    if (code == kMunicipalityAbroad)
        return true;
    for (const int irregular : kIrregularMunicipalities)
        if (irregular / 10 == code / 10)
            return code == irregular;
    // The first two of seven digits are the state, and the four behind them must not all be zero,
    // so 3500000 is refused. The loop below reads six digits and depends on the state test to turn
    // away shorter codes.
    if (!IsValidUFCode(code / 100000) || code / 10 % 10000 == 0)
        return false;

    const std::string digits = std::to_string(code);
    int sum = 0;
    for (int i = 0; i < 6; ++i) {
        // Weights alternate 1 and 2 from the left, and a two-digit product counts as the sum of
        // its digits. For 3550308 that is 3 + 1 + 5 + 0 + 3 + 0 = 12, so the last digit must be 8.
        const int product = (digits[i] - '0') * (1 + i % 2);
        sum += product / 10 + product % 10;
    }
    // The outer remainder turns 10 into 0 when the sum is a multiple of ten.
    return (10 - sum % 10) % 10 == code % 10;
}

int IsValidCountryCode(int code) {
    // A negative code must stop here, because its minus sign would reach the digit arithmetic.
    if (code < 0)
        return -1;
    // The table comes before the arithmetic, since some listed codes would fail it. Both steps
    // look at the last four digits.
    if (IsListed(kCountries, code % 10000))
        return 1;
    // Filled to four digits, 19 becomes "0019": the sum is 2 and the digit 9, so the result is 0.
    // For 12 the digit would also have to be 9, so the result is -1.
    return EndsInCheckDigit(ZeroPadNumber(code, 4), 9) ? 0 : -1;
}

bool IsValidServiceListCode(int code) {
    return IsListed(kServiceListItems, code);
}

bool IsValidReferencedNFModel(int model) {
    return model == 1;
}

} // namespace emissor::core
