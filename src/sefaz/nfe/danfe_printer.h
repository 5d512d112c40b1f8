// What the NF-e component asks of a printer of the DANFE, and the options of the printed page.
#pragma once

#include "core/codes.h"
#include "core/currency.h"
#include "sefaz/documents/printer_base.h"
#include "sefaz/documents/two_way_link.h"

namespace emissor::core {
struct TNFe;
}

namespace emissor::sefaz {

class TNFeComponent;

/// The decimal places and display masks of an item's quantity and unit price.
class TCasasDecimais {
public:
    std::string _Mask_qCom;
    std::string _Mask_vUnCom;

    int _qCom() const { return quantityPlaces_; }
    void Set_qCom(int value) { quantityPlaces_ = value >= 0 && value <= 4 ? value : kDefaultPlaces; }
    int _vUnCom() const { return pricePlaces_; }
    void Set_vUnCom(int value) { pricePlaces_ = value >= 0 && value <= 10 ? value : kDefaultPlaces; }

private:
    static constexpr int kDefaultPlaces = 2;

    int quantityPlaces_ = kDefaultPlaces;
    int pricePlaces_ = kDefaultPlaces;
};

class TDANFEPrinter : public PrinterBase {
public:
    core::TTipoImpressao TipoDANFE = core::tiSemGeracao;
    bool ImprimirTotalLiquido = true;
    /// Printed when the note itself carries no protocol.
    std::string ProtocoloNFe;
    TCasasDecimais CasasDecimais;
    bool ExibirResumoCanhoto = false;
    std::string ExibirResumoCanhoto_Texto;
    bool FormularioContinuo = false;
    int TamanhoFonte_DemaisCampos = 10;
    int ProdutosPorPagina = 0;
    bool ImprimirDetalhamentoEspecifico = true;
    bool NFeCancelada = false;
    int LocalImpCanhoto = 0;
    bool ImprimeItens = true;
    core::Currency vTroco;
    bool ViaConsumidor = true;

    TNFeComponent* NFeComponent() const { return link_.Get(); }
    /// Links both ways, and unlinks whatever either side was linked to.
    void SetNFeComponent(TNFeComponent* component);

    // Without a note, each works on all that the linked component holds. Here each raises its own name.
    virtual void PrintDANFE(const core::TNFe* note = nullptr);
    virtual void PrintDANFESummary(const core::TNFe* note = nullptr);
    virtual void PrintDANFEPDF(const core::TNFe* note = nullptr);
    virtual void PrintDANFESummaryPDF(const core::TNFe* note = nullptr);
    virtual void PrintEvent(const core::TNFe* note = nullptr);
    virtual void PrintEventPDF(const core::TNFe* note = nullptr);
    virtual void PrintOther(const core::TNFe* note = nullptr);
    virtual void PrintOtherPDF(const core::TNFe* note = nullptr);

protected:
    [[noreturn]] static void RaiseNotImplemented(const std::string& operation);
    std::string ComponentSaveFolder() const override;

private:
    friend class TNFeComponent;

    TwoWayLink<TDANFEPrinter, TNFeComponent> link_{*this};
};

} // namespace emissor::sefaz
