#pragma once

#include <QComboBox>

class QWheelEvent;
class QWidget;

/// A drop-down list. Its edit field, if it has one, neither completes nor inserts, and shows its beginning.
class DropDown : public QComboBox {
    Q_OBJECT
public:
    enum Entry { Typed, PickedOnly };

    explicit DropDown(Entry entry = Typed, QWidget* parent = nullptr);

    /// Keeps the text that shows.
    void setEntries(const QStringList& entries);
    QStringList entries() const;

    QString text() const { return currentText(); }
    QString trimmedText() const;
    /// An entry exactly as it is, any other text trimmed.
    QString entryOrTrimmedText() const { return findText(text()) >= 0 ? text() : trimmedText(); }
    /// In a list without an edit field, a text that is no entry leaves none chosen.
    void setText(const QString& text);
    /// Asks the layout for room for so many digits.
    void setColumns(int digits) { setMinimumContentsLength(digits); }
    /// Asks it for room for so many Chinese characters.
    void setCharacters(int count);

    void showPopup() override;
    QSize minimumSizeHint() const override;

protected:
    /// The wheel changes no choice, focused or not: it scrolls what holds the list, as a form that is larger than
    /// its room. The open list scrolls as any list does.
    void wheelEvent(QWheelEvent* event) override;

signals:
    /// Only by the user's choice, of the same entry again too.
    void chosen(int index);

private:
    friend void letShrink(QWidget* field);

    bool m_shrinks = false;
};
