#pragma once

#include "runtime/grid/pages.h"

#include <QAbstractScrollArea>

/// A grid's pages one below the other, with rulers in centimetres. Only the pages in view are painted.
class Preview : public QAbstractScrollArea {
    Q_OBJECT
public:
    Preview(const GridModel& model, const QString& title);

signals:
    void headingClicked(int column);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    /// A page as large as it is shown.
    QSize shownSize() const;
    /// In the viewport.
    QRect placeOf(int page) const;
    int pageAt(int y) const;
    void paintRuler(QPainter& painter, Qt::Orientation orientation, int start, int length) const;

    const Pages m_pages;
    /// Below 1 where the view is narrower than a page, so that it shows the page's whole width.
    double m_zoom = 1;
};
