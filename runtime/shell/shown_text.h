#pragma once

#include <QLabel>
#include <QPlainTextEdit>

#include <functional>

/// Lines of text that only inform. They break between words, a path or an address only after a separator, and inside
/// a word only where it is longer than a line, so that a long path stays whole in view. Closing punctuation stays with
/// what it closes.
class Remark : public QPlainTextEdit {
    Q_OBJECT
    /// As it was given, without the invisible marks that steer where its lines break.
    Q_PROPERTY(QString plainText READ text WRITE setText)
public:
    explicit Remark(QWidget* parent = nullptr);

    QString text() const { return m_text; }
    void setText(const QString& text);

protected:
    /// What is copied is the text as given.
    QMimeData* createMimeDataFromSelection() const override;

private:
    QString m_text;
};

/// A stored text of several lines that only shows, as a field that only shows a value does.
class ShownLines : public QPlainTextEdit {
public:
    explicit ShownLines(QWidget* parent = nullptr);

    void setText(const QString& text) { setPlainText(text); }
    /// Asks the layout for room for so many lines of so many Chinese characters.
    void setRoom(int characters, int lines);

    QSize sizeHint() const override { return m_room; }
    QSize minimumSizeHint() const override { return m_room; }

private:
    QSize m_room;
};

/// A text that opens a web page or a folder. It is grey while it has no address.
class Link : public QLabel {
public:
    explicit Link(const QString& text = {}, QWidget* parent = nullptr);

    void setAddress(const QString& address)
    {
        followAddress([address] { return address; });
    }
    /// For an address that is a setting. It is asked for again at each `refreshAll`.
    void followAddress(std::function<QString()> source);
    static void refreshAll();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void refresh();

    std::function<QString()> m_address;
};
