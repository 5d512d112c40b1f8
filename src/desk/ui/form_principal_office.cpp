// The desk's office work: the taxpayer lookup, the firm's settings, the reports of the issued notes, their rebuild
// from the stored files, and their mail and export. Each handler hands its work to its operation.
#include "desk/operations/emitter_settings.h"
#include "desk/operations/export_nfe.h"
#include "desk/operations/import_mdfe.h"
#include "desk/operations/mail_nfe.h"
#include "desk/operations/nfe_reports.h"
#include "desk/operations/rebuild_nfe.h"
#include "desk/operations/taxpayer_lookup.h"
#include "desk/ui/exception_handler.h"
#include "desk/ui/folder_dialog.h"
#include "desk/ui/form_principal.h"
#include "desk/ui/grid.h"
#include "desk/ui/widgets.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/text.h"

#include <QAction>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QToolButton>

namespace emissor::desk::ui {
namespace {

/// Enables the entry of that text in the button's menu or its sub-menus, with its sub-menu, and connects it.
template <typename Handler>
void WireEntry(const QToolButton* button, const char* entry, QObject* receiver, Handler handler) {
    for (QAction* action : button->menu()->findChildren<QAction*>()) {
        if (action->objectName() != QString::fromUtf8(entry))
            continue;
        action->setEnabled(true);
        if (auto* menu = qobject_cast<QMenu*>(action->parent()); menu && menu != button->menu())
            menu->setEnabled(true);
        QObject::connect(action, &QAction::triggered, receiver, Guard(std::move(handler)));
        return;
    }
    throw std::logic_error(std::string("O menu não tem a entrada ") + entry);
}

} // namespace

void TFormPrincipal::ConnectOfficeHandlers() {
    BtCadastro->setEnabled(true);
    connect(BtCadastro, &QPushButton::clicked, this, Guard([this] { BtCadastroClick(); }));
    WireEntry(BtArquivosXML, "Atualizar Cadastros", this, [this] { AtualizarCadastros1Click(); });
    BtNota->setEnabled(true);
    connect(BtNota, &QPushButton::clicked, this, Guard([this] { BtNotaClick(); }));
    WireEntry(BtArquivosXML, "Imprimir", this, [this] { Imprimir3Click(); });
    WireEntry(BtArquivosXML, "Saltos", this, [this] { Saltos2Click(); });
    WireEntry(BtArquivosXML, "Sub-Totais", this, [this] { SubTotais2Click(); });
    WireEntry(BtOperacaoNFe, "Relatório Acessório de GNRE", this, [this] { RelatrioAcessriodeGNRE1Click(); });
    WireEntry(BtArquivosXML, "Todos", this, [this] { odos1Click(); });
    WireEntry(BtArquivosXML, "Arquivo XML", this, [this] { ArquivoXML1Click(); });
    WireEntry(BtArquivosXML, "Pasta", this, [this] { Pasta1Click(); });
    WireEntry(BtArquivosXML, "Verificar Arquivos", this, [this] { VerificarArquivos1Click(); });
    WireEntry(BtOperacaoNFe, "Enviar por E-mail", this, [this] { EnviarporEmail1Click(); });
    WireEntry(BtEventos, "Enviar por E-mail", this, [this] { EnviarporEmail2Click(); });
    WireEntry(BtArquivosXML, "Por E-mail", this, [this] { PorEmail1Click(); });
    WireEntry(BtArquivosXML, "Para Aquivo", this, [this] { ParaAquivo1Click(); });
    WireEntry(BtArquivosXML, "Para Pasta", this, [this] { ParaPasta1Click(); });
    WireEntry(BtMDFe, "Importar", this, [this] { Importar2Click(); });
    // The open dialog as the desk is designed; an operation that chooses a file may leave other settings in it.
    if (OpenDialog1.Title.empty()) {
        OpenDialog1.Title = "Selecione a NFe/MDFe";
        OpenDialog1.Filter = "Arquivos NFe (*-nfe.xml)|*-nfe.xml|Arquivos MDFe (*-mdfe.xml)|*-mdfe.xml|Arquivos XML "
                             "(*.xml)|*.xml|Todos os Arquivos (*.*)|*.*";
    }
}

void TFormPrincipal::BtCadastroClick() {
    LookUpOrderCustomer(AIBKVT, Grade->Rows(), this);
}

void TFormPrincipal::BtNotaClick() {
    EditEmitterNFeSettings({.database = AIBKVT,
                            .component = NFeConsulta,
                            .printer = DANFEConsulta,
                            .legalName = [this] { return EmitterName(); },
                            .parent = this});
}

void TFormPrincipal::AtualizarCadastros1Click() {
    UpdateCustomerRegistrations(AIBKVT, Grade2->Rows(), this);
}

void TFormPrincipal::Imprimir3Click() {
    QueryIssuedNFe(true);
    ShowManagementReport(Grade2->Rows(), platform::ExecutableFolder() + "Report\\RELATORIO_GERENCIAL.fr3", this);
}

void TFormPrincipal::Saltos2Click() {
    CheckNumberGaps(Grade2->Rows(), this);
    Grade2->GoTo(0);
}

void TFormPrincipal::SubTotais2Click() {
    ShowSubTotals({.database = AIBKVT,
                   .component = FirmNFeComponent(),
                   .printer = DANFEConsulta,
                   .notes = Grade2->Rows(),
                   .notesDone = *P1,
                   .itemsDone = *P2,
                   .parent = this});
}

void TFormPrincipal::RelatrioAcessriodeGNRE1Click() {
    // The firm that issued the note is the one selected, whichever row the list of firms stands on.
    ShowGnreReport(FirmNFeComponent(), DANFEConsulta, Grade2->Rows(), Emitter().Current().AsString("UF"), this);
}

NFeRebuild TFormPrincipal::Rebuild() {
    return {.database = AIBKVT,
            .component = FirmNFeComponent(),
            .printer = DANFEConsulta,
            .legalName = EmitterName(),
            .from = PickedDate(*DConsultaNFe1),
            .to = PickedDate(*DConsultaNFe2),
            .filesDone = *P1,
            .itemsDone = *P2,
            .requery = [this]() -> const DataSet& {
                QueryIssuedNFe();
                return Grade2->Rows();
            },
            .parent = this};
}

void TFormPrincipal::odos1Click() {
    ImportNFeFromXml(Rebuild(), {}, false);
    Grade2->GoTo(0);
}

void TFormPrincipal::ArquivoXML1Click() {
    if (!OpenDialog1.Execute(this))
        return;
    ImportNFeFromXml(Rebuild(), OpenDialog1.FileName, false);
    Grade2->GoTo(0);
}

void TFormPrincipal::Pasta1Click() {
    std::string folder;
    if (!ChooseFolder(this, "Selecione a Pasta", "C:\\", folder))
        return;
    ImportNFeFolder(Rebuild(), folder);
    Grade2->GoTo(0);
}

void TFormPrincipal::VerificarArquivos1Click() {
    const std::vector<std::string> missing = MissingNFeFiles(FirmNFeComponent(), Grade2->Rows(), *P1);
    if (std::string file; ChooseFileToSave(this, file))
        platform::WriteFileWhole(file, missing.empty() ? "" : platform::Join(missing, "\r\n") + "\r\n");
}

void TFormPrincipal::EnviarporEmail1Click() {
    MailSelectedNFe(NFeOperations(), Grade2->Rows(), EmitterName());
}

void TFormPrincipal::EnviarporEmail2Click() {
    MailNoteEvent(NFeOperations(), Grade2->Rows(), EmitterName());
}

void TFormPrincipal::PorEmail1Click() {
    ExportMonthArchive({NFeOperations(), Grade2->Rows(), *P1}, false);
}

void TFormPrincipal::ParaAquivo1Click() {
    ExportMonthArchive({NFeOperations(), Grade2->Rows(), *P1}, true);
}

void TFormPrincipal::ParaPasta1Click() {
    CopyListedNFe({NFeOperations(), Grade2->Rows(), *P1});
}

void TFormPrincipal::Importar2Click() {
    if (OpenDialog1.Execute(this))
        ImportMDFeFromXml(MDFeOperations(), OpenDialog1.FileName);
}

} // namespace emissor::desk::ui
