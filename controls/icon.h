#pragma once

#include <QImage>
#include <QWidget>

/// Shows one icon from a file, in its top left corner.
class uo_icon : public QWidget {
public:
    explicit uo_icon(QWidget* parent = nullptr);

    /// A file that cannot be read leaves the control empty.
    void of_loadicon(const QString& asiconname);
    /// The control keeps its position, now counted from the new parent. It stays where it is if that cannot hold it.
    void of_setparent(QWidget* parent);

    QSize sizeHint() const override;

    /// The icon's width and height in pixels, from the next paint on; 0 for its own size.
    int size = 16;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QSize drawnSize() const { return size > 0 ? QSize(size, size) : m_icon.size(); }

    QImage m_icon;
};
