// The options that the printers of the DANFE and of the DAMDFE have in common.
#pragma once

#include <string>

namespace emissor::sefaz {

class PrinterBase {
public:
    /// The path of an image file, or the image data itself.
    std::string Logo;
    /// The issuing system: printed, and named as a PDF's author.
    std::string Sistema;
    std::string Usuario;
    std::string PathPDF; ///< read it through GetPathPDF
    /// Empty for the report's own choice of printer.
    std::string Impressora;
    bool MostrarPreview = true;
    bool MostrarStatus = true;
    int NumCopias = 1;
    std::string Fax;
    std::string Site;
    std::string Email;
    bool ImprimirDescPorc = false;
    double MargemInferior = 0.8;
    double MargemSuperior = 0.8;
    double MargemEsquerda = 0.6;
    double MargemDireita = 0.51;
    bool ExpandirLogoMarca = false;

    virtual ~PrinterBase() = default;

    /// The folder of PDF files, created and with its trailing separator. A blank one takes the linked component's save
    /// folder and keeps it; without a component it stays empty.
    std::string GetPathPDF();
    void SetPathPDF(std::string value) { PathPDF = std::move(value); }

protected:
    /// The empty text when no component is linked.
    virtual std::string ComponentSaveFolder() const = 0;
};

} // namespace emissor::sefaz
