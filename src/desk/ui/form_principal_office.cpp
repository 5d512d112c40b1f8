// The desk's office work: the taxpayer lookup, the firm's settings, the reports of the issued notes, their rebuild
// from the stored files, and their mail and export. Each handler hands its work to its operation.
#include "desk/operations/emitter_settings.h"
#include "desk/operations/taxpayer_lookup.h"
#include "desk/ui/exception_handler.h"
#include "desk/ui/form_principal.h"
#include "desk/ui/grid.h"

#include <QAction>
#include <QMenu>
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

} // namespace emissor::desk::ui
