#include "controls/tooltip.h"

#include "runtime/shell/boxes.h"
#include "runtime/shell/look.h"
#include "runtime/values/text.h"

#include <QApplication>
#include <QHelpEvent>
#include <QToolTip>

int nvo_tooltip::addtool(QWidget* object, const QString& tiptext, int flags)
{
    const int uid = toolid++;
    if (!object) {
        showMessage("Error", "Cannot register object in the toolwindow control!", Icon::Stop);
        return -1;
    }
    m_tools[uid] = {object, {}, flags};
    settiptext(object, uid, gbk::left(tiptext, 80));
    object->installEventFilter(this);
    return uid;
}

void nvo_tooltip::settiptext(QWidget* object, int uid, const QString& tiptext)
{
    if (Tool* tool = find(object, uid)) {
        tool->text = plainTip(gbk::left(tiptext, 255));
        object->setToolTip(tool->text);
    }
}

void nvo_tooltip::updatetiprect(QWidget* object, int uid, int left, int top, int right, int bottom)
{
    if (Tool* tool = find(object, uid))
        tool->area = QRect(left, top, right - left, bottom - top);
}

void nvo_tooltip::settrack(QWidget* object, int uid, bool status)
{
    const Tool* tool = find(object, uid);
    if (!tool || !(tool->flags & ttf_track))
        return;
    m_tracked = status ? tool : nullptr;
    if (m_tracked)
        show(*m_tracked, m_trackedAt);
    else
        QToolTip::hideText();
}

void nvo_tooltip::settipposition(int x, int y)
{
    m_trackedAt = {x, y};
    if (m_tracked)
        show(*m_tracked, m_trackedAt);
}

nvo_tooltip::Tool* nvo_tooltip::find(const QWidget* object, int uid)
{
    const auto found = m_tools.find(uid);
    return object && found != m_tools.end() && found->second.control == object ? &found->second : nullptr;
}

void nvo_tooltip::show(const Tool& tool, QPoint at, const QRect& area) const
{
    QToolTip::setFont(m_font.value_or(QApplication::font()));
    QToolTip::showText(at, tool.text, tool.control, area);
}

bool nvo_tooltip::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::ToolTip)
        return false;
    const auto* request = static_cast<QHelpEvent*>(event);
    for (const auto& [uid, tool] : m_tools) {
        const bool covers = tool.control == watched && (!tool.area || tool.area->contains(request->pos()));
        if (covers && !(tool.flags & ttf_track))
            show(tool, request->globalPos(), tool.area.value_or(QRect()));
    }
    return true;
}
