#include "printing/engine/barcodes.h"

#include "platform/c_handle.h"
#include "printing/engine/report_error.h"

#include <fmt/format.h>
#include <zint.h>

#include <new>

namespace emissor::printing {
namespace {

using Symbol = platform::CHandle<zint_symbol, ZBarcode_Delete>;

constexpr int kErrorCorrectionL = 1;

Symbol Encode(int symbology, std::string_view bytes) {
    Symbol symbol(ZBarcode_Create());
    if (!symbol)
        throw std::bad_alloc();
    symbol->symbology = symbology;
    symbol->input_mode = DATA_MODE;
    if (symbology == BARCODE_QRCODE)
        symbol->option_1 = kErrorCorrectionL;
    // The encoder takes a length of zero to mean a terminated text.
    const std::string terminated(bytes);
    const auto* data = reinterpret_cast<const unsigned char*>(terminated.c_str());
    if (ZBarcode_Encode(symbol.get(), data, static_cast<int>(terminated.size())) >= ZINT_ERROR)
        throw EReportError(fmt::format("Não foi possível gerar o código de barras ({}).", symbol->errtxt));
    return symbol;
}

bool IsDark(const Symbol& symbol, int row, int column) {
    return (symbol->encoded_data[row][column / 8] >> (column % 8) & 1) != 0;
}

} // namespace

std::vector<bool> EncodeCode128(std::string_view text) {
    const Symbol symbol = Encode(BARCODE_CODE128, text);
    std::vector<bool> modules(symbol->width);
    for (int column = 0; column < symbol->width; ++column)
        modules[column] = IsDark(symbol, 0, column);
    return modules;
}

QImage EncodeQrCode(std::string_view bytes, int quietZone) {
    const Symbol symbol = Encode(BARCODE_QRCODE, bytes);
    QImage picture(symbol->width + 2 * quietZone, symbol->rows + 2 * quietZone, QImage::Format_RGB32);
    picture.fill(Qt::white);
    for (int row = 0; row < symbol->rows; ++row)
        for (int column = 0; column < symbol->width; ++column)
            if (IsDark(symbol, row, column))
                picture.setPixel(column + quietZone, row + quietZone, qRgb(0, 0, 0));
    return picture;
}

} // namespace emissor::printing
