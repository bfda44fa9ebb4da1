#include "functions/globals.h"
#include "host/session.h"
#include "runtime/shell/frame.h"
#include "runtime/shell/look.h"
#include "runtime/storage/database.h"
#include "runtime/values/clock.h"
#include "windows/records/memos.h"

#include <QApplication>
#include <QPainter>
#include <QScreen>
#include <QStatusBar>

namespace {

/// What the frame shows while no sheet is open.
class Backdrop : public QWidget {
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        const int middle = height() * 2 / 5;
        QApplication::windowIcon().paint(&painter, {width() / 2 - 64, middle - 96, 128, 128});
        painter.setPen(colours::quietText);
        painter.drawText(QRect(0, middle + 100, width(), 30), Qt::AlignCenter, "邮票钱币收藏 · 家庭理财");
        QFont large = font();
        large.setPointSizeF(large.pointSizeF() * 2.6);
        painter.setFont(large);
        painter.setPen(colours::accent);
        painter.drawText(QRect(0, middle + 44, width(), 56), Qt::AlignCenter, gs_appname);
    }
};

class w_main : public Frame {
public:
    w_main() : Frame(gs_appname, "m_main", "m_window")
    {
        const QSize usual(1340, 720);
        resize(screen() ? usual.boundedTo(screen()->availableSize()) : usual);
        setBackdrop(new Backdrop);
        QLabel* st_user = label("st_user");
        st_user->setContentsMargins(8, 0, 8, 0);
        statusBar()->addPermanentWidget(st_user);
    }

private:
    void timerFired() override
    {
        const bool isBusy = QApplication::activeModalWidget() || QApplication::activePopupWidget();
        if (!isBusy && records::hasDueMemo(sqlca, Clock::today()))
            openWindow("w_bwltx");
    }

    void closed() override { session::backUpChanges(); }
};

const WindowClass<w_main> windowClass("w_main");

} // namespace
