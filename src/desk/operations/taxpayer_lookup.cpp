#include "desk/operations/taxpayer_lookup.h"

#include "desk/data/register.h"
#include "desk/ui/form_consulta_cnpj.h"
#include "desk/ui/jpeg_picture.h"
#include "desk/ui/messages.h"
#include "platform/text.h"

#include <QLabel>
#include <QLineEdit>

namespace emissor::desk {
namespace {

bool CaptchaTyped(const std::string& captcha, QWidget* parent) {
    if (!captcha.empty())
        return true;
    ui::ShowInformation(parent, "É necessário digitar o captcha.");
    return false;
}

void ShowDialog(TQorIBDatabase& database, const std::string& document, QWidget* parent) {
    ui::TFormConsultaCNPJ dialog(parent);
    dialog.TargetDatabase = &database;
    dialog.ECNPJ->setText(QString::fromStdString(document));
    dialog.exec();
}

} // namespace

void TDadosContribuinte::Clear() {
    *this = {};
    Abertura = core::TDateTime::Now().DatePart();
}

void LookupCNPJ(TCNPJLookup& lookup, const std::string& cnpj, const std::string& captcha, TDadosContribuinte& result,
                bool removeDoubleBlanks, QWidget* parent) {
    result.Clear();
    if (!CaptchaTyped(captcha, parent))
        return;
    lookup.CNPJ = cnpj;
    if (!lookup.Consulta(cnpj, captcha, removeDoubleBlanks))
        return;
    result.EmpresaTipo = lookup.EmpresaTipo;
    result.RazaoSocial = lookup.RazaoSocial;
    result.Abertura = lookup.Abertura;
    result.Fantasia = lookup.Fantasia;
    result.Endereco = lookup.Endereco;
    result.Numero = lookup.Numero;
    result.Complemento = lookup.Complemento;
    result.Bairro = lookup.Bairro;
    result.Cidade = lookup.Cidade;
    result.UF = lookup.UF;
    result.CEP = lookup.CEP;
    result.Situacao = lookup.Situacao;
    result.CNAE1 = lookup.CNAE1;
    result.CNAE2 = platform::Join(lookup.CNAE2, "\n");
}

void LookupCPF(TCPFLookup& lookup, const std::string& cpf, const std::string& captcha, TDadosContribuinte& result,
               QWidget* parent) {
    result.Clear();
    if (!CaptchaTyped(captcha, parent))
        return;
    lookup.CPF = cpf;
    if (!lookup.Consulta(cpf, captcha))
        return;
    result.RazaoSocial = lookup.Nome;
    result.Situacao = lookup.Situacao;
    result.DigitoVerificador = lookup.DigitoVerificador;
    result.Emissao = lookup.Emissao;
    result.CodCtrlControle = lookup.CodCtrlControle;
}

void LoadLookupCaptcha(TCNPJLookup* cnpj, TCPFLookup* cpf, QLabel& image) {
    RegistryLookup* lookup = cnpj ? static_cast<RegistryLookup*>(cnpj) : cpf;
    if (!lookup)
        return;
    image.setPixmap(QPixmap::fromImage(ui::DecodeJpeg(lookup->GetCaptcha())));
}

void LookUpOrderCustomer(TQorIBDatabase& database, const DataSet& orders, QWidget* parent) {
    if (orders.IsEmpty())
        return;
    const std::string document = CustomerDocument(database, orders.Current().AsInteger("COD_CLIENTE"));
    ShowDialog(database, document, parent);
}

void UpdateCustomerRegistrations(TQorIBDatabase& database, const DataSet& issuedNotes, QWidget* parent) {
    if (!issuedNotes.IsOpen())
        return;
    for (const Row note : issuedNotes) {
        const std::string cnpj = note.AsString("CNPJ");
        if (platform::CharCount(cnpj) > 13 && note.AsString("TIPO_ESTABELECIMENTO").empty())
            ShowDialog(database, cnpj, parent);
    }
}

} // namespace emissor::desk
