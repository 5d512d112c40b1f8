// The host's toolkit, off screen, and a user who answers each message box with OK.
#pragma once

#include <memory>
#include <string>
#include <vector>

class QApplication;

namespace emissor::desk::host {

/// For one test: the toolkit's own statics must outlive it.
std::unique_ptr<QApplication> MakeApplication();

struct Box {
    std::string text;
    int buttons = 0;
};

/// Until `answering` turns false, each box that opens is noted and closed with its OK button.
void AnswerBoxes(std::vector<Box>& boxes, const bool& answering);

} // namespace emissor::desk::host
