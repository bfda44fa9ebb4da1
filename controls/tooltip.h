#pragma once

#include <QFont>
#include <QPointer>
#include <QWidget>

#include <map>
#include <optional>

/// The tips of one window. A tool is a control with its text, known by the number that `addtool` gave it.
class nvo_tooltip : public QObject {
public:
    /// A tool with this flag shows only while it is tracked, at the place given by `settipposition`.
    static constexpr int ttf_track = 32;

    /// Keeps the first 80 GBK bytes of the text. Gives the tool's number, or -1 (with a message) without a control.
    int addtool(QWidget* object, const QString& tiptext, int flags = 0);
    /// Keeps the first 255 GBK bytes.
    void settiptext(QWidget* object, int uid, const QString& tiptext);
    /// Narrows the tool to an area of its control, in pixels. Until then it covers the whole control.
    void updatetiprect(QWidget* object, int uid, int left, int top, int right, int bottom);
    void settrack(QWidget* object, int uid, bool status);
    /// On the screen.
    void settipposition(int x, int y);
    void setfont(const QFont& font) { m_font = font; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Tool {
        QPointer<QWidget> control;
        QString text;
        int flags;
        std::optional<QRect> area;
    };

    Tool* find(const QWidget* object, int uid);
    void show(const Tool& tool, QPoint at, const QRect& area = {}) const;

    std::map<int, Tool> m_tools;
    int toolid = 1;
    const Tool* m_tracked = nullptr;
    QPoint m_trackedAt;
    std::optional<QFont> m_font;
};
