#include "runtime/grid/editor.h"

#include "runtime/shell/fields.h"
#include "runtime/shell/look.h"

#include <QComboBox>
#include <QLineEdit>

namespace editor {

QWidget* make(const GridColumn& column, QWidget* parent)
{
    if (!column.choices.empty()) {
        // One that the wheel passes over, so that it scrolls the list of rows and changes no cell.
        auto* list = new DropDown(DropDown::PickedOnly, parent);
        for (const auto& [code, label] : column.choices)
            list->addItem(label, code);
        return list;
    }
    auto* line = new QLineEdit(parent);
    line->setMaxLength(INT_MAX);
    if (column.isNumber()) {
        line->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        const bool takesPoint = column.type != GridColumn::Whole;
        line->setValidator(new NumberTyping(NumberTyping::Cell, takesPoint, line));
    }
    if (column.type == GridColumn::Moment)
        line->setPlaceholderText("yyyy-mm-dd");
    if (column.type == GridColumn::Date) {
        line->setPlaceholderText("yyyymmdd");
        line->setValidator(new NumberTyping(NumberTyping::Digits, false, line));
    }
    QObject::connect(line, &QLineEdit::textEdited, line, [line] { markRefused(line, false); });
    return line;
}

void setText(QWidget* editor, const QString& text)
{
    auto* list = qobject_cast<QComboBox*>(editor);
    if (!list)
        return static_cast<QLineEdit*>(editor)->setText(text);
    // A stored code that the list does not know must survive the cell being opened.
    if (list->findData(text) < 0 && !text.isEmpty())
        list->addItem(text, text);
    list->setCurrentIndex(list->findData(text));
}

QString text(const QWidget* editor)
{
    const auto* list = qobject_cast<const QComboBox*>(editor);
    return list ? list->currentData().toString() : static_cast<const QLineEdit*>(editor)->text();
}

void markRefused(QWidget* editor, bool refused)
{
    QPalette look;
    if (refused)
        look.setColor(QPalette::Base, colours::refused);
    editor->setPalette(look);
}

} // namespace editor
