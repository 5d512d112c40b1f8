// Small pieces of the desk's dialogs: a list to choose from, the font's average letter, a node found by its text.
#pragma once

#include <QSize>

#include <string>
#include <vector>

class QFont;
class QTreeWidget;
class QTreeWidgetItem;
class QWidget;

namespace emissor::desk::ui {

/// True, with the chosen item (empty when none was chosen), on OK; false on "Cancela".
bool ChooseFromList(QWidget* parent, const std::string& caption, const std::string& prompt,
                    const std::vector<std::string>& items, std::string& chosen);

/// The width of the 52 letters A to Z and a to z divided by 52, and their height: the unit of a dialog's layout.
QSize AverageCharSize(const QFont& font);

/// The first node, in tree order, whose text equals the given one without regard to the case of A to Z.
QTreeWidgetItem* FindTreeNodeByText(const QTreeWidget& tree, const std::string& text);

} // namespace emissor::desk::ui
