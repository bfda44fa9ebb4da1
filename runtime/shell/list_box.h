#pragma once

#include <QListWidget>

#include <optional>
#include <vector>

/// A list whose entries can stand for a value other than their text.
class ListBox : public QListWidget {
    Q_OBJECT
public:
    struct Entry {
        QString text;
        QString value;
        QString picture;
    };

    explicit ListBox(QWidget* parent = nullptr);

    /// Leaves none selected.
    void setEntries(const std::vector<Entry>& entries);
    std::optional<Entry> selected() const;
    /// -1 for none.
    int selectedIndex() const;
    void select(int index);

    QSize sizeHint() const override;
    /// Where there is no more room it narrows, down to its widest entry or ten characters, whichever is less.
    QSize minimumSizeHint() const override;

signals:
    /// Only by the user's choice, of the same entry again too. `before` is the index that was selected.
    void chosen(int index, int before);
    /// A right-click, which leaves the selection as it is.
    void popupRequested();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent*) override {}
    void mouseDoubleClickEvent(QMouseEvent*) override {}
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void contextMenuEvent(QContextMenuEvent*) override { emit popupRequested(); }

private:
    int widestEntry(bool withPicture) const;

    std::optional<int> m_selectedBeforePress;
};
