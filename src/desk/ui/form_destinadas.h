// "Consultar NF-e Destinadas": the notes that other firms addressed to the selected one, from an NSU on, with their
// download and the firm's manifestation.
#pragma once

#include "platform/data_set.h"

#include <QDialog>

#include <functional>

class QComboBox;
class QPushButton;

namespace emissor::desk::ui {

class TEditXP;
class TGrid;

class TFormDestinadas : public QDialog {
public:
    explicit TFormDestinadas(QWidget* parent);

    QComboBox* CNFe;
    QComboBox* CEmissor;
    TEditXP* ENSU;
    QPushButton* BtEnviar;
    QPushButton* BtFechar;
    TGrid* GradeNFE;
    QPushButton* BtDownload;
    QPushButton* BtManifestacao;

    /// The fields of the grid's data set, CS_NFe.
    static platform::DataSet EmptyNotes();

    std::function<void()> OnQuery;
    std::function<void()> OnDownload;
    std::function<void()> OnManifest;
};

} // namespace emissor::desk::ui
