/*
 * Packs the values of a statement's parameters into the one buffer that the client library sends.
 * Each value is first encoded by its kind, and its type and length are given to a metadata
 * builder. Only when all are described does the builder yield the offsets, so a second pass copies
 * the encoded bytes into place.
 */
#include "platform/cell_value.h"
#include "platform/encoding.h"
#include "platform/firebird/messages.h"

#include <cmath>
#include <cstring>

namespace emissor::platform::firebird {
namespace {

constexpr unsigned kWindows1252CharSet = 53;
constexpr std::size_t kLongestText = 32765;
constexpr unsigned kNullable = 1;

struct Encoded {
    unsigned type;
    std::string bytes;
    // Must be declared after bytes, from which it takes its default. A text sets it separately,
    // because its bytes also hold the two-byte length prefix: "abc" has 6 bytes but a length of 4.
    unsigned length = bytes.size();
};

std::string BytesOf(const auto& plain) {
    return {reinterpret_cast<const char*>(&plain), sizeof plain};
}

ISC_TIMESTAMP TimestampOf(double days) {
    // Rounded to whole seconds before the split, so that a time just short of midnight carries
    // into the next day. 1.75 gives 1512000000 ticks: date 1, stored as 15019, and time 648000000,
    // which is 18:00.
    const double ticks = std::round(days * 86400) * ISC_TIME_SECONDS_PRECISION;
    // floor keeps the time positive before day zero: -0.25 becomes day -1 at 18:00.
    const double date = std::floor(ticks / kTicksPerDay);
    return {static_cast<ISC_DATE>(date) + kServerDayOfDayZero, static_cast<ISC_TIME>(ticks - date * kTicksPerDay)};
}

Encoded EncodeText(const std::string& text) {
    const std::string bytes = Utf8ToWindows1252(text);
    // Measured after the conversion, because the limit is for Windows-1252 bytes; the same text
    // can be longer in UTF-8.
    if (bytes.size() > kLongestText)
        throw EFirebirdError("Texto longo demais para um parâmetro");
    const auto size = static_cast<ISC_USHORT>(bytes.size());
    // One spare byte, since the library takes a length of zero for a length that was never given.
    return {SQL_VARYING, BytesOf(size) + bytes + ' ', size + 1U};
}

Encoded Encode(const BoundValue& bound) {
    const auto& [kind, value] = bound;
    if (kind == FieldKind::Text)
        return EncodeText(CellToText(value, kind));
    if (kind == FieldKind::Integer)
        return {SQL_INT64, BytesOf(CellToInteger(value))};
    const double real = CellToFloat(value, kind);
    if (kind == FieldKind::Float)
        return {SQL_DOUBLE, BytesOf(real)};
    const ISC_TIMESTAMP moment = TimestampOf(real);
    if (kind == FieldKind::Date)
        return {SQL_TYPE_DATE, BytesOf(moment.timestamp_date)};
    if (kind == FieldKind::Time)
        return {SQL_TYPE_TIME, BytesOf(moment.timestamp_time)};
    return {SQL_TIMESTAMP, BytesOf(moment)};
}

} // namespace

InputMessage::InputMessage(Status& status, const std::vector<BoundValue>& values) {
    if (values.empty())
        return;
    const Reference<Firebird::IMetadataBuilder> builder(Master().getMetadataBuilder(&status, values.size()));
    std::vector<Encoded> encoded;
    for (unsigned i = 0; i < values.size(); ++i) {
        const Encoded& one = encoded.emplace_back(Encode(values[i]));
        // Each parameter is declared nullable, whatever its value, so that the null indicator
        // below is heeded.
        builder->setType(&status, i, one.type | kNullable);
        builder->setLength(&status, i, one.length);
        if (one.type == SQL_VARYING)
            builder->setCharSet(&status, i, kWindows1252CharSet);
    }
    layout.reset(builder->getMetadata(&status));
    bytes.resize(layout->getMessageLength(&status));
    for (unsigned i = 0; i < values.size(); ++i) {
        // A null is encoded by its kind like any other value, which gives it a type; the -1 then
        // tells the server to ignore its bytes.
        const ISC_SHORT nullFlag = std::holds_alternative<std::monostate>(values[i].value) ? -1 : 0;
        std::memcpy(&bytes[layout->getNullOffset(&status, i)], &nullFlag, sizeof nullFlag);
        std::memcpy(&bytes[layout->getOffset(&status, i)], encoded[i].bytes.data(), encoded[i].bytes.size());
    }
}

} // namespace emissor::platform::firebird
