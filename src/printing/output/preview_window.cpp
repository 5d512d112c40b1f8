/*
 * Builds the preview dialog: a bar of controls above a PageView, which does the scrolling, zooming
 * and searching. Every button is made by AddButton, whose slot shows an exception from the action
 * as a message and leaves the window open. The page number and the scroll bar drive each other,
 * with signals blocked on the way back so that they don't chase one another. Printing is handed to
 * the job; export asks for a file name and passes the job's pages to the PdfExport kept here.
 */
#include "printing/output/preview_window.h"

#include "platform/files.h"
#include "platform/paths.h"
#include "printing/output/page_view.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QSpinBox>

namespace emissor::printing {
namespace {

constexpr int kZoomPercentages[] = {25, 50, 75, 100, 125, 150, 200, 300};
constexpr int kGroupSpacing = 14;

// The widget is made without a parent and gets one from addWidget, because the bar already sits in
// the window's layout by then.
template <typename Widget>
Widget* Add(QBoxLayout& bar, const char* name) {
    auto* widget = new Widget;
    widget->setObjectName(name);
    bar.addWidget(widget);
    return widget;
}

} // namespace

// Members are initialised in the order they are declared, so job_ must stay declared ahead of
// view_, which is built from its pages.
PreviewWindow::PreviewWindow(PrintJob job, PdfExport pdf, const PreviewOptions& options, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint), job_(std::move(job)),
      pdf_(std::move(pdf)), view_(new PageView(job_.pages, this)) {
    setObjectName("ReportPreview");
    setWindowTitle(job_.title.empty() ? "Visualizar impressão" : QString::fromStdString(job_.title));
    view_->setObjectName("Paginas");

    auto* bar = new QHBoxLayout;
    bar->setContentsMargins(6, 6, 6, 0);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins({});
    layout->addLayout(bar);
    layout->addWidget(view_);

    // The answer of Run is not needed: after a cancelled print dialog the preview simply stays
    // open.
    AddButton(*bar, "BtImprimir", "Imprimir", [this] { job_.Run(this); })->setShortcut(QKeySequence::Print);
    AddButton(*bar, "BtExportar", "Exportar PDF", [this] { Export(); });
    AddZoom(*bar);
    AddNavigator(*bar);
    if (options.AllowFind)
        AddFind(*bar);
    bar->addStretch();
    AddButton(*bar, "BtFechar", "Fechar", [this] { accept(); });

    // The size used when the window isn't maximised, cut to the free part of the screen: where
    // 1024 by 728 is available, it becomes just that.
    resize(QSize(1200, 900).boundedTo(screen()->availableSize()));
    if (options.Maximized)
        setWindowState(Qt::WindowMaximized);
    view_->ShowPage(0);
    // Gives the arrow and page keys to the pages from the start, instead of to a control in the
    // bar.
    view_->setFocus();
}

void PreviewWindow::AddZoom(QBoxLayout& bar) {
    bar.addSpacing(kGroupSpacing);
    auto* zoom = Add<QComboBox>(bar, "CZoom");
    zoom->setToolTip("Zoom");
    // Each entry carries its factor as data, 0.75 for "75%", so the slot need not parse the
    // caption.
    for (const int percentage : kZoomPercentages)
        zoom->addItem(QString("%1%").arg(percentage), percentage / 100.0);
    // Chosen before the signal is connected; it matches the zoom of 1 that PageView sets for
    // itself.
    zoom->setCurrentText("100%");
    connect(zoom, &QComboBox::currentIndexChanged, this,
            [this, zoom] { view_->SetZoom(zoom->currentData().toDouble()); });
}

void PreviewWindow::AddNavigator(QBoxLayout& bar) {
    const int count = static_cast<int>(job_.pages.size());
    auto* number = new QSpinBox(this);
    // Captures by reference, as it is used only within this method. The button's own action
    // outlives the method and so holds copies of the pointer and the step.
    const auto addStep = [&](const char* name, const QString& sign, const QString& hint, int step) {
        QPushButton* button = AddButton(bar, name, sign, [number, step] { number->setValue(number->value() + step); });
        button->setToolTip(hint);
        button->setFixedWidth(28);
    };
    number->setObjectName("EPagina");
    // The range also limits the step buttons: on page 2 of 3, a step of -3 gives -1 and lands on
    // 1, and a step of 3 gives 5 and lands on 3. With no pages it stays at 1 to 1.
    number->setRange(1, std::max(count, 1));
    number->setSuffix(QString(" de %1").arg(count));
    number->setButtonSymbols(QSpinBox::NoButtons);
    number->setAlignment(Qt::AlignCenter);

    bar.addSpacing(kGroupSpacing);
    addStep("BtPrimeira", "«", "Primeira página", -count);
    addStep("BtAnterior", "‹", "Página anterior", -1);
    bar.addWidget(number);
    addStep("BtProxima", "›", "Próxima página", 1);
    addStep("BtUltima", "»", "Última página", count);

    // ShowPage moves the scroll bar, whose slot below writes the page it finds in view into the
    // box. Near the end that can be another page: if page 2 of 3 can't reach the top, the bar
    // stops at its maximum and the box would say 3. The chosen number is therefore put back,
    // silently, or it would start this slot again.
    connect(number, &QSpinBox::valueChanged, this, [this, number](int page) {
        view_->ShowPage(page - 1);
        const QSignalBlocker quiet(number);
        number->setValue(page);
    });
    // When the user scrolls, the number follows. Without the blocker the change would call
    // ShowPage and pull the view to the top of that page in mid-scroll.
    connect(view_->verticalScrollBar(), &QScrollBar::valueChanged, this, [this, number] {
        const QSignalBlocker quiet(number);
        number->setValue(view_->CurrentPage() + 1);
    });
}

void PreviewWindow::AddFind(QBoxLayout& bar) {
    bar.addSpacing(kGroupSpacing);
    auto* text = Add<QLineEdit>(bar, "EProcurar");
    text->setPlaceholderText("Texto a procurar");
    text->setMaximumWidth(180);
    auto* outcome = new QLabel(this);
    outcome->setObjectName("LProcurar");
    // An empty box also ends in "Não encontrado", since FindNext has no match for it.
    QPushButton* find = AddButton(bar, "BtProcurar", "Procurar", [this, text, outcome] {
        outcome->setText(view_->FindNext(text->text()) ? "" : "Não encontrado");
    });
    find->setShortcut(QKeySequence::FindNext);
    bar.addWidget(outcome);
    // Enter goes through the button's click, and so through the same exception handling.
    connect(text, &QLineEdit::returnPressed, find, &QPushButton::click);
}

// The action is moved into the slot and lives as long as the connection, so whatever it captures
// must last as long as the button.
QPushButton* PreviewWindow::AddButton(QBoxLayout& bar, const char* name, const QString& caption,
                                      std::function<void()> action) {
    auto* button = Add<QPushButton>(bar, name);
    button->setText(caption);
    // Enter in the find box must not print.
    button->setAutoDefault(false);
    connect(button, &QPushButton::clicked, this, [this, action = std::move(action)] {
        // An exception that left the slot would end the host.
        try {
            action();
        } catch (const std::exception& error) {
            QMessageBox box(QMessageBox::Critical, "Erro", error.what(), QMessageBox::Ok, this);
            // Messages can quote names and values, which must appear as written and not be taken
            // for rich text.
            box.setTextFormat(Qt::PlainText);
            box.exec();
        }
    });
    return button;
}

// Exceptions from the export itself are left to the slot in AddButton, which shows them over this
// window.
void PreviewWindow::Export() {
    QFileDialog dialog(this, "Exportar para PDF", {}, "Arquivo PDF (*.pdf)");
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix("pdf");
    // As the print dialog proposes a file: the document's own PDF in its folder, not the process's current folder.
    // The dialog can only open a folder that is there, so the document's PDF folder is made now, as its first PDF
    // would make it; where it cannot be made, the dialog opens where it would.
    const std::string proposed = job_.ProposedPdfFile();
    try {
        platform::CreateFolders(platform::FolderOf(proposed));
        dialog.selectFile(QString::fromStdString(proposed));
    } catch (const platform::EFileError&) {
    }
    if (dialog.exec() != QDialog::Accepted)
        return;
    // Only the name is set here, once the user has accepted; the title, author and other
    // properties stay as the caller gave them. All pages are exported in a single copy, whatever
    // the print options say.
    pdf_.FileName = dialog.selectedFiles().value(0).toStdString();
    pdf_.Export(job_.pages);
}

} // namespace emissor::printing
