#pragma once

#include "runtime/grid/definition.h"

class QWidget;

/// The controls in which cells are typed, for lists and forms alike. They hold a cell's plain text.
namespace editor {

/// A list for a coded column, eight digits for a day, otherwise a line of text.
QWidget* make(const GridColumn& column, QWidget* parent);
void setText(QWidget* editor, const QString& text);
QString text(const QWidget* editor);
/// Tints the editor while its text is one that the column does not take.
void markRefused(QWidget* editor, bool refused);

} // namespace editor
