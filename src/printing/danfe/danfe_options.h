// The options that the DANFE printer adds to its contract and copies to its data before each preparation.
#pragma once

#include "core/codes.h"
#include "core/currency.h"

#include <string>

namespace emissor::printing {

class DanfeOptions {
public:
    /// Prints each item's approximate taxes under its description.
    bool ExibirTotalTributosItem = false;
    bool ExibeCampoFatura = true;
    /// Where the approximate taxes come from.
    std::string TributosFonte;
    /// Stamped across the page, after the note's situation.
    std::string MarcaDaguaMSG;
    /// The commercial unit, quantity and price in place of the taxable ones.
    bool ImprimirUnQtVlComercial = false;
    /// The change given to the consumer of an NFC-e.
    core::Currency vTroco;
    /// Without it an NFC-e lists no items.
    bool Detalhado = false;
    std::string URLConsultaPublica;
    std::string DescricaoViaEstabelec = "Via do Consumidor";
    bool ExpandirDadosAdicionaisAuto = false;

    /// What the approximate taxes are a percentage of. The given percentage is held only under ptPersonalizado.
    core::TPercentualTributos TributosPercentual() const { return taxBase_; }
    void SetTributosPercentual(core::TPercentualTributos value) {
        taxBase_ = value;
        SetTributosPercentualPersonalizado(givenPercentage_);
    }
    double TributosPercentualPersonalizado() const { return givenPercentage_; }
    void SetTributosPercentualPersonalizado(double value) {
        givenPercentage_ = taxBase_ == core::ptPersonalizado ? value : 0;
    }

private:
    core::TPercentualTributos taxBase_ = core::ptValorProdutos;
    double givenPercentage_ = 0;
};

} // namespace emissor::printing
