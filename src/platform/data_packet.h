// A data set as XML: the format of the cached lists and of the answers on the host's HTTP database road.
//
//     <table>
//       <field name="CODIGO" kind="integer"/><field name="NOME" kind="text"/>
//       <row><v>7</v><v>JOÃO</v></row>
//       <row><v>8</v><null/></row>
//     </table>
//
// The kinds are text, integer, float, date, time and datetime, with values as CellToText writes them. A text that XML
// cannot carry is written as <hex>, two digits for each of its UTF-8 bytes.
#pragma once

#include "platform/data_set.h"

namespace emissor::platform {

/// In UTF-8, with the rows in their present order.
std::string WriteDataPacket(const DataSet& data);

/// Reads whichever encoding the packet declares. Anything but a whole packet raises EDataSetError.
DataSet ReadDataPacket(std::string_view packet);

} // namespace emissor::platform
