#pragma once

#include <QImage>
#include <QPointer>
#include <QWidget>

#include <vector>

/// Shows pictures with one colour see-through. Each is hidden for good, and a snapshot of it over its parent's pixels
/// is painted on the parent in its place. Entries are numbered from 1, in the order in which they were registered.
class nvo_transparent : public QObject {
public:
    ~nvo_transparent() override;

    /// 1 if the picture is registered now, 0 if it was before, -1 if it has no parent or no composite could be made.
    int of_createtransparent(QWidget* source, QColor transparentcolor);
    /// Gives 1. Throws `std::out_of_range` if there is no such entry.
    int of_draw(int index);
    /// Likewise. The entry keeps its number, and is not drawn any more.
    int of_release(int index);
    /// Draws every entry again. A parent that repaints itself needs no call.
    void ue_paint();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Entry {
        QPointer<QWidget> source;
        QPointer<QWidget> dest;
        QRect place;
        /// Null once released.
        QImage composite;
    };

    Entry& entryAt(int index) { return istr_objects.at(index - 1); }
    void redraw(const Entry& entry) const;

    std::vector<Entry> istr_objects;
    /// The parent that is painting itself just now.
    const QObject* m_painting = nullptr;
};
