// Code 128 and QR symbols as dark and light modules.
#pragma once

#include <QImage>

#include <string>
#include <vector>

namespace emissor::printing {

/// True for a dark module. An even count of digits, such as an access key, comes out in subset C. Raises EReportError.
std::vector<bool> EncodeCode128(const std::string& text);

/// In byte mode at error-correction level L, one black or white pixel to a module, inside a light border that many
/// modules wide. Raises EReportError.
QImage EncodeQrCode(const std::string& bytes, int quietZone);

} // namespace emissor::printing
