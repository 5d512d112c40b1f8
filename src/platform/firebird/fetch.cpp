/*
 * Copies all rows of an open cursor into a DataSet. FetchAll asks the cursor's metadata once where
 * each column lies in a row's message, then fetches row after row into the same buffer. A
 * CellReader decodes each cell that is not null, and the cell is handed to the DataSet before the
 * next one is read, because a text may point into storage that is soon reused. Texts become UTF-8,
 * and dates and times become days with a fraction.
 */
#include "platform/encoding.h"
#include "platform/firebird/messages.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>

namespace emissor::platform::firebird {
namespace {

// Offsets count from the start of the message. The scale is a power of ten, -2 for hundredths, and
// the type has its nullable bit removed.
struct Column {
    unsigned type;
    unsigned offset;
    unsigned nullOffset;
    unsigned length;
    int scale;
};

FieldKind KindOf(const Column& column) {
    switch (column.type) {
    case SQL_TEXT:
    case SQL_VARYING:
    case SQL_BLOB:
        return FieldKind::Text;
    case SQL_FLOAT:
    case SQL_DOUBLE:
        return FieldKind::Float;
    case SQL_TYPE_DATE:
        return FieldKind::Date;
    case SQL_TYPE_TIME:
        return FieldKind::Time;
    case SQL_TIMESTAMP:
        return FieldKind::DateTime;
    default:
        // A NUMERIC(9,2) arrives as an integer type with scale -2, hence Float; booleans have
        // scale 0 and count as Integer.
        return column.scale == 0 ? FieldKind::Integer : FieldKind::Float;
    }
}

template <typename Plain>
Plain Load(const char* at) {
    Plain value;
    // Copied rather than cast, since a position in a char buffer need not be aligned for the type.
    std::memcpy(&value, at, sizeof value);
    return value;
}

CellValue Scaled(std::int64_t count, int scale) {
    // A count of 12345 with scale -2 gives 12345 / 100 = 123.45. Dividing by 100, which a double
    // holds exactly, avoids the extra rounding error of multiplying by 0.01.
    return scale == 0 ? CellValue(count) : static_cast<double>(count) / std::pow(10.0, -scale);
}

// By way of its decimal digits, so that a rate stored as 5.1 does not become 5.0999999.
double Widened(float single) {
    char digits[32];
    double value = single;
    // to_chars writes the shortest digits that identify the float, "5.1", and these are read again
    // as a double.
    std::from_chars(digits, std::to_chars(digits, std::end(digits), single).ptr, value);
    return value;
}

double Days(ISC_DATE date, ISC_TIME time) {
    // Day zero of the result is 30 December 1899. Date 15019 with time 432000000, which is noon,
    // gives 1 + 0.5 = 1.5.
    return date - kServerDayOfDayZero + time / kTicksPerDay;
}

class CellReader {
public:
    CellReader(Status& status, Firebird::IAttachment& attachment, Firebird::ITransaction& transaction)
        : status_(status), attachment_(attachment), transaction_(transaction) {}

    /// A text is good until the next call.
    CellValue Read(const Column& column, const char* at) {
        switch (column.type) {
        case SQL_TEXT: {
            const std::string_view padded(at, column.length);
            // A CHAR is padded with blanks to its full length. When all are blanks the search
            // gives npos, and npos + 1 is 0, so the text is empty.
            return Decoded(padded.substr(0, padded.find_last_not_of(' ') + 1));
        }
        case SQL_VARYING:
            // A VARCHAR starts with its length in two bytes. Its trailing blanks belong to the
            // value and stay.
            return Decoded({at + sizeof(ISC_USHORT), Load<ISC_USHORT>(at)});
        case SQL_BLOB:
            return text_ = Windows1252ToUtf8(BlobBytes(Load<ISC_QUAD>(at)));
        case SQL_BOOLEAN:
            return Load<FB_BOOLEAN>(at);
        case SQL_SHORT:
            return Scaled(Load<ISC_SHORT>(at), column.scale);
        case SQL_LONG:
            return Scaled(Load<ISC_LONG>(at), column.scale);
        case SQL_INT64:
            return Scaled(Load<ISC_INT64>(at), column.scale);
        case SQL_FLOAT:
            return Widened(Load<float>(at));
        case SQL_DOUBLE:
            return Load<double>(at);
        case SQL_TYPE_DATE:
            return Days(Load<ISC_DATE>(at), 0);
        case SQL_TYPE_TIME:
            // Passing day zero as the date cancels the subtraction, leaving the fraction alone:
            // 06:00 gives 0.25.
            return Days(kServerDayOfDayZero, Load<ISC_TIME>(at));
        case SQL_TIMESTAMP:
            return Days(Load<ISC_TIMESTAMP>(at).timestamp_date, Load<ISC_TIMESTAMP>(at).timestamp_time);
        default:
            return {};
        }
    }

private:
    std::string_view Decoded(std::string_view bytes) {
        // ASCII is the same in both encodings, so such a text is returned as a view of the message
        // buffer, without a copy.
        if (std::ranges::none_of(bytes, [](unsigned char byte) { return byte >= 0x80; }))
            return bytes;
        return text_ = Windows1252ToUtf8(bytes);
    }

    std::string BlobBytes(ISC_QUAD id) {
        const Reference<Firebird::IBlob> blob(attachment_.openBlob(&status_, &transaction_, &id, 0, nullptr));
        std::string bytes;
        char segment[4096];
        // A segment longer than the buffer comes in several pieces, each with a result other than
        // RESULT_NO_DATA, so only that one ends the loop. Errors are raised through the status.
        for (unsigned size = 0;
             blob->getSegment(&status_, sizeof segment, segment, &size) != Firebird::IStatus::RESULT_NO_DATA;)
            bytes.append(segment, size);
        return bytes;
    }

    Status& status_;
    Firebird::IAttachment& attachment_;
    Firebird::ITransaction& transaction_;
    std::string text_;
};

} // namespace

DataSet FetchAll(Status& status, Firebird::IResultSet& cursor, Firebird::IAttachment& attachment,
                 Firebird::ITransaction& transaction) {
    const Reference<Firebird::IMessageMetadata> layout(cursor.getMetadata(&status));
    std::vector<Column> columns;
    std::vector<Field> fields;
    for (unsigned i = 0; i < layout->getCount(&status); ++i) {
        // The lowest bit of a type says that the column may be null. It is cleared so that the
        // type compares equal to the SQL_ constants.
        columns.push_back({layout->getType(&status, i) & ~1U, layout->getOffset(&status, i),
                           layout->getNullOffset(&status, i), layout->getLength(&status, i),
                           layout->getScale(&status, i)});
        fields.push_back({Windows1252ToUtf8(layout->getAlias(&status, i)), KindOf(columns.back())});
    }

    DataSet rows(std::move(fields));
    CellReader reader(status, attachment, transaction);
    std::vector<char> message(layout->getMessageLength(&status));
    while (cursor.fetchNext(&status, message.data()) == Firebird::IStatus::RESULT_OK) {
        const int position = rows.Append();
        for (int field = 0; const Column& column : columns) {
            // The indicator is 0 for a value and -1 for null. A null cell is left as Append made
            // it, and field still moves on so that later columns keep their place.
            if (Load<ISC_SHORT>(&message[column.nullOffset]) == 0)
                rows.Set(position, field, reader.Read(column, &message[column.offset]));
            ++field;
        }
    }
    return rows;
}

} // namespace emissor::platform::firebird
