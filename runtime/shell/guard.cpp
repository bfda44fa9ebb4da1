#include "runtime/shell/guard.h"

#include "runtime/shell/boxes.h"

#include <QPointer>

namespace {

int runningHandlers = 0;
QList<QPointer<QObject>> doomed;

void destroyDoomedIfIdle()
{
    if (runningHandlers > 0)
        return;
    for (const QPointer<QObject>& object : std::exchange(doomed, {}))
        if (object)
            object->deleteLater();
}

} // namespace

bool guarded(const std::function<void()>& handler)
{
    bool completed = true;
    ++runningHandlers;
    try {
        handler();
    } catch (const std::exception& failure) {
        completed = false;
        showMessage("错误", QString("操作未能完成，已保存的数据不受影响。\n") + failure.what(), Icon::Stop);
    }
    --runningHandlers;
    destroyDoomedIfIdle();
    return completed;
}

void destroyWhenIdle(QObject* object)
{
    doomed << object;
    destroyDoomedIfIdle();
}
