/*
 * Encodes text with zint as a single line of Code 128 modules, and bytes with qrencode as a QR
 * picture. Each library's symbol is held by a handle that frees it, also when an error is raised,
 * and its modules are copied out before that.
 */
#include "printing/engine/barcodes.h"

#include "platform/c_handle.h"
#include "printing/engine/report_error.h"

#include <fmt/format.h>
#include <qrencode.h>
#include <zint.h>

#include <new>

namespace emissor::printing {

std::vector<bool> EncodeCode128(const std::string& text) {
    const platform::CHandle<zint_symbol, ZBarcode_Delete> symbol(ZBarcode_Create());
    if (!symbol)
        throw std::bad_alloc();
    symbol->symbology = BARCODE_CODE128;
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.c_str());
    // Results below ZINT_ERROR are warnings, and the symbol is still used.
    if (ZBarcode_Encode(symbol.get(), bytes, static_cast<int>(text.size())) >= ZINT_ERROR)
        throw EReportError(fmt::format("Não foi possível gerar o código de barras ({}).", symbol->errtxt));

    std::vector<bool> modules(symbol->width);
    // Eight modules share a byte, lowest bit first: column 10 is bit 2 of byte 1.
    for (int column = 0; column < symbol->width; ++column)
        modules[column] = (symbol->encoded_data[0][column / 8] >> (column % 8) & 1) != 0;
    return modules;
}

// Not zint, which always switches modes to save room: after a byte-order mark, readers garble such a symbol.
QImage EncodeQrCode(const std::string& bytes, int quietZone) {
    // Version 0 lets the library pick the smallest symbol that holds the bytes.
    const platform::CHandle<QRcode, QRcode_free> symbol(QRcode_encodeData(
        static_cast<int>(bytes.size()), reinterpret_cast<const unsigned char*>(bytes.c_str()), 0, QR_ECLEVEL_L));
    if (!symbol)
        throw EReportError("Não foi possível gerar o QR-Code.");

    const int side = symbol->width;
    QImage picture(side + 2 * quietZone, side + 2 * quietZone, QImage::Format_RGB32);
    picture.fill(Qt::white);
    // The lowest bit of a module's byte is its colour; the other bits are masked off.
    for (int row = 0; row < side; ++row)
        for (int column = 0; column < side; ++column)
            if ((symbol->data[row * side + column] & 1) != 0)
                picture.setPixel(column + quietZone, row + quietZone, qRgb(0, 0, 0));
    return picture;
}

} // namespace emissor::printing
