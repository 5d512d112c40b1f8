// "Consultar CPF/CNPJ" and "Atualizar Cadastros": a customer's data in the taxpayer registry, and whether it is a
// wholesaler or a retailer.
#pragma once

#include "desk/data/database.h"
#include "desk/data/taxpayer_registry.h"
#include "desk/rules/rows.h"

class QLabel;
class QWidget;

namespace emissor::desk {

/// The result of one lookup. A company fills all but the last three; a person only the name, the situation and those.
struct TDadosContribuinte {
    std::string EmpresaTipo;
    std::string RazaoSocial;
    core::TDateTime Abertura;
    std::string Fantasia;
    std::string Endereco;
    std::string Numero;
    std::string Complemento;
    std::string Bairro;
    std::string Cidade;
    std::string UF;
    std::string CEP;
    std::string Situacao;
    std::string CNAE1;
    /// One activity a line.
    std::string CNAE2;
    std::string DigitoVerificador;
    std::string Emissao;
    std::string CodCtrlControle;

    /// Every text empty, and the opening date today, as before every lookup.
    void Clear();
};

/// Each empties the record first and, with an empty captcha, tells the user and asks the registry nothing. What the
/// registry refuses is raised with its message.
void LookupCNPJ(TCNPJLookup& lookup, const std::string& cnpj, const std::string& captcha, TDadosContribuinte& result,
                bool removeDoubleBlanks, QWidget* parent);
void LookupCPF(TCPFLookup& lookup, const std::string& cpf, const std::string& captcha, TDadosContribuinte& result,
               QWidget* parent);

/// Shows the current captcha of the CNPJ lookup when there is one, else of the CPF lookup.
void LoadLookupCaptcha(TCNPJLookup* cnpj, TCPFLookup* cpf, QLabel& image);

/// The button: the lookup dialog for the customer of the selected order.
void LookUpOrderCustomer(TQorIBDatabase& database, const DataSet& orders, QWidget* parent);
/// The menu entry: one dialog after another for each company of the list that has no establishment type yet.
void UpdateCustomerRegistrations(TQorIBDatabase& database, const DataSet& issuedNotes, QWidget* parent);

} // namespace emissor::desk
