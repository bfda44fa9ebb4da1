#include "runtime/shell/shown_text.h"

#include "runtime/shell/boxes.h"
#include "runtime/shell/fields.h"
#include "runtime/shell/line_breaks.h"
#include "runtime/shell/look.h"

#include <QApplication>
#include <QMimeData>
#include <QMouseEvent>
#include <QTextDocumentFragment>
#include <QtMath>

Remark::Remark(QWidget* parent) : QPlainTextEdit(parent)
{
    setReadOnly(true);
    setFrameShape(NoFrame);
    setFocusPolicy(Qt::ClickFocus);
    setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    viewport()->setAutoFillBackground(false);
    setTextColour(this, colours::quietText);
}

void Remark::setText(const QString& text)
{
    m_text = text;
    setPlainText(steerBreaks(text));
}

QMimeData* Remark::createMimeDataFromSelection() const
{
    auto* data = new QMimeData;
    data->setText(withoutMarks(textCursor().selection().toPlainText()));
    return data;
}

ShownLines::ShownLines(QWidget* parent) : QPlainTextEdit(parent)
{
    setReadOnly(true);
    setFrameShape(NoFrame);
    setFocusPolicy(Qt::ClickFocus);
    setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    viewport()->setAutoFillBackground(false);
    setRoom(nameCharacters, 3);
}

void ShownLines::setRoom(int characters, int lines)
{
    const int margins = 2 * frameWidth() + 2 * qCeil(document()->documentMargin()) + 2;
    m_room = {fontMetrics().horizontalAdvance(QString(characters, u'汉')) + margins,
              fontMetrics().lineSpacing() * lines + margins};
    updateGeometry();
}

Link::Link(const QString& text, QWidget* parent) : QLabel(text, parent)
{
    setTextFormat(Qt::PlainText);
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Preferred);
    QFont underlined;
    underlined.setUnderline(true);
    setFont(underlined);
    setAddress({});
}

void Link::followAddress(std::function<QString()> source)
{
    m_address = std::move(source);
    refresh();
}

void Link::refreshAll()
{
    for (QWidget* widget : QApplication::allWidgets())
        if (auto* link = dynamic_cast<Link*>(widget))
            link->refresh();
}

void Link::refresh()
{
    const QString address = m_address();
    setEnabled(!address.isEmpty());
    setForegroundRole(address.isEmpty() ? QPalette::WindowText : QPalette::Link);
    setCursor(address.isEmpty() ? Qt::ArrowCursor : Qt::PointingHandCursor);
}

void Link::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->pos()))
        openOrSay(m_address());
}
