#include "runtime/shell/layout.h"

#include <QGridLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QtMath>

namespace {

constexpr int spacing = 8;

QLayout* boxOf(QBoxLayout::Direction direction, const std::vector<Part>& parts)
{
    auto* box = new QBoxLayout(direction);
    box->setSpacing(spacing);
    for (const Part& part : parts) {
        if (part.widget)
            box->addWidget(part.widget, part.stretch);
        else if (part.layout)
            box->addLayout(part.layout, part.stretch);
        else
            box->addStretch(1);
    }
    return box;
}

/// Makes the label at `index`, if it is one, the buddy of the field after it. Says whether it did.
bool labelsNext(const std::vector<Part>& line, size_t index)
{
    auto* label = qobject_cast<QLabel*>(line[index].widget);
    if (!label || index + 1 == line.size())
        return false;
    const Part& next = line[index + 1];
    QWidget* field = next.layout ? controlsIn(next.layout).value(0) : next.widget;
    if (field && field->focusPolicy() != Qt::NoFocus)
        label->setBuddy(field);
    return field != nullptr;
}

/// A label stands at the middle of a line beside it, and at the first line of a field of several lines or of one that
/// grows, so that its text and the field's first line are at one height.
void placeBeside(QLabel* label, const Part& field, int left)
{
    const auto* lines = qobject_cast<const QAbstractScrollArea*>(field.widget);
    int top = lines ? lines->frameWidth() : 0;
    if (const auto* text = qobject_cast<const QPlainTextEdit*>(field.widget))
        top += qCeil(text->document()->documentMargin());
    label->setAlignment(Qt::AlignRight | (field.stretch || lines ? Qt::AlignTop : Qt::AlignVCenter));
    label->setContentsMargins(left, top, 0, 0);
}

} // namespace

Part growing(Part part, int share)
{
    part.stretch = share;
    return part;
}

Row::Row(const std::vector<Part>& parts)
{
    layout = boxOf(QBoxLayout::LeftToRight, parts);
    for (size_t i = 0; i < parts.size(); ++i)
        labelsNext(parts, i);
}

Column::Column(const std::vector<Part>& parts)
{
    layout = boxOf(QBoxLayout::TopToBottom, parts);
}

Form::Form(const std::vector<std::vector<Part>>& lines)
{
    auto* grid = new QGridLayout;
    grid->setSpacing(spacing);
    layout = grid;

    int columns = 0;
    for (const auto& line : lines)
        columns = std::max(columns, int(line.size()));
    for (int column = 1; column < columns; column += 2)
        grid->setColumnStretch(column, 1);

    for (int row = 0; const auto& line : lines) {
        for (int column = 0; const Part& part : line) {
            const int span = column + 1 == int(line.size()) ? columns - column : 1;
            // Labels stand close to their fields, and clear of the field before them.
            if (column % 2 == 0 && labelsNext(line, column))
                placeBeside(static_cast<QLabel*>(part.widget), line[column + 1], column > 0 ? spacing : 0);
            if (part.widget)
                grid->addWidget(part.widget, row, column, 1, span);
            else if (part.layout)
                grid->addLayout(part.layout, row, column, 1, span);
            if (part.stretch)
                grid->setRowStretch(row, part.stretch);
            ++column;
        }
        ++row;
    }
}

void alignLabels(std::initializer_list<Form> forms)
{
    int widest = 0;
    for (const Form& form : forms) {
        const auto* grid = static_cast<QGridLayout*>(form.layout);
        for (int row = 0; row < grid->rowCount(); ++row)
            if (QLayoutItem* item = grid->itemAtPosition(row, 0); item && qobject_cast<QLabel*>(item->widget()))
                widest = std::max(widest, item->widget()->sizeHint().width());
    }
    for (const Form& form : forms)
        static_cast<QGridLayout*>(form.layout)->setColumnMinimumWidth(0, widest);
}

Buttons::Buttons(std::initializer_list<Part> buttons)
{
    std::vector<Part> parts{::stretch};
    parts.insert(parts.end(), buttons);
    layout = boxOf(QBoxLayout::LeftToRight, parts);
}

Group::Group(QGroupBox* box, const Part& content)
{
    box->setLayout(content.layout ? content.layout : Column{content}.layout);
    widget = box;
}

QWidgetList controlsIn(const QLayout* layout)
{
    QWidgetList controls;
    for (int i = 0; i < layout->count(); ++i) {
        QWidget* widget = layout->itemAt(i)->widget();
        const QLayout* inner = qobject_cast<QGroupBox*>(widget) ? widget->layout() : layout->itemAt(i)->layout();
        if (inner)
            controls << controlsIn(inner);
        else if (widget)
            controls << widget;
    }
    return controls;
}
