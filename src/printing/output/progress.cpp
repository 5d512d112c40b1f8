#include "printing/output/progress.h"

#include <QApplication>
#include <QLabel>

namespace emissor::printing {
namespace {

constexpr int kNoticeableMilliseconds = 500;

} // namespace

Progress::Progress(bool isWanted, QString activity) : isWanted_(isWanted), activity_(std::move(activity)) {
    elapsed_.start();
}

Progress::~Progress() = default;

void Progress::NextPage() {
    ++page_;
    if (!isWanted_ || !elapsed_.hasExpired(kNoticeableMilliseconds))
        return;
    if (!window_) {
        window_ = std::make_unique<QLabel>(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
        window_->setObjectName("ReportProgress");
        window_->setWindowTitle("Aguarde");
        window_->setAlignment(Qt::AlignCenter);
        window_->setFixedSize(280, 70);
        window_->show();
    }
    window_->setText(QString("%1 página %2...").arg(activity_).arg(page_));
    // The clerk's input is let through as well: the windows that print drop it while their work runs. Held back here,
    // it would act once the print is done, on whatever is on the screen by then.
    QApplication::processEvents();
}

} // namespace emissor::printing
