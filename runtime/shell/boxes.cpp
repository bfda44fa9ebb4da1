#include "runtime/shell/boxes.h"

#include "runtime/desktop/programs.h"
#include "runtime/shell/frame.h"
#include "runtime/shell/look.h"
#include "runtime/shell/window.h"

#include <QApplication>
#include <QFileDialog>
#include <QLabel>
#include <QLayout>
#include <QMessageBox>
#include <QScreen>
#include <QTextLayout>

namespace {

// Each of these is in the order of its enumeration.
constexpr QMessageBox::Icon icons[]{QMessageBox::NoIcon, QMessageBox::Information, QMessageBox::Question,
                                    QMessageBox::Warning, QMessageBox::Critical};
constexpr QMessageBox::StandardButton buttons[]{QMessageBox::Ok, QMessageBox::Cancel, QMessageBox::Yes,
                                                QMessageBox::No};
const std::vector<Answer> answers[]{
    {Answer::Ok}, {Answer::Ok, Answer::Cancel}, {Answer::Yes, Answer::No}, {Answer::Yes, Answer::No, Answer::Cancel}};

std::optional<QString> chosenIn(QFileDialog& dialog)
{
    // Qt's own dialog has no Chinese for the types and dates of its detailed view.
    dialog.setViewMode(QFileDialog::List);
    if (runDialog(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().first();
}

/// How the label's text lies, drawn so wide.
struct Lines {
    /// A paragraph ends in a line of its last one or two characters alone.
    bool endAlone = false;
    /// A word is wider than a line.
    bool overflow = false;
};

Lines linesOf(const QLabel& label, int width)
{
    Lines laid;
    for (const QString& paragraph : label.text().split(u'\n')) {
        QTextLayout lines(paragraph, label.font());
        QTextOption wrapping;
        wrapping.setWrapMode(QTextOption::WordWrap);
        lines.setTextOption(wrapping);
        lines.beginLayout();
        for (QTextLine line = lines.createLine(); line.isValid(); line = lines.createLine()) {
            line.setLineWidth(width);
            laid.overflow = laid.overflow || line.naturalTextWidth() > width;
        }
        lines.endLayout();
        const QTextLine last = lines.lineAt(lines.lineCount() - 1);
        if (lines.lineCount() > 1 && paragraph.mid(last.textStart(), last.textLength()).trimmed().size() <= 2)
            laid.endAlone = true;
    }
    return laid;
}

/// Keeps the last characters of each paragraph with the line before them: the text takes a little more room, where
/// the screen has it, or else a little less, so that more of it comes down with them.
class MessageBox : public QMessageBox {
public:
    using QMessageBox::QMessageBox;

protected:
    void showEvent(QShowEvent* event) override
    {
        QMessageBox::showEvent(event);
        auto* label = findChild<QLabel*>("qt_msgbox_label");
        if (!label || !label->wordWrap() || !screen())
            return;
        const int shown = label->contentsRect().width();
        if (!linesOf(*label, shown).endAlone)
            return;
        const auto isBetter = [&](int width) {
            const Lines laid = linesOf(*label, width);
            return !laid.endAlone && !laid.overflow;
        };
        const int step = std::max(2, fontMetrics().horizontalAdvance(u'汉') / 2);
        const int most = shown + screen()->availableGeometry().width() - frameGeometry().width();
        std::optional<int> across;
        for (int wider = shown + step; wider <= most && !across; wider += step)
            if (isBetter(wider))
                across = wider;
        for (int narrower = shown - step; narrower >= shown * 3 / 4 && !across; narrower -= step)
            if (isBetter(narrower))
                across = narrower;
        if (!across)
            return;
        label->setFixedWidth(*across + label->width() - shown);
        layout()->activate();
        const int width = layout()->totalMinimumSize().width();
        setFixedSize(width, layout()->hasHeightForWidth() ? layout()->totalHeightForWidth(width)
                                                          : layout()->totalMinimumSize().height());
    }
};

} // namespace

Answer ask(const QString& title, const QString& text, Icon icon, Choices choices, std::optional<Answer> preselected)
{
    const std::vector<Answer>& offered = answers[int(choices)];
    MessageBox box(icons[int(icon)], title, text, QMessageBox::NoButton, frontWindow());
    box.setTextFormat(Qt::PlainText);
    for (const Answer answer : offered)
        box.addButton(buttons[int(answer)]);
    // The title says what the message is about, and must have room between the window manager's buttons. The room
    // is asked of the row of buttons: a width set on the text would stand for the text's own, and cut it.
    constexpr int roomForButtons = 110;
    if (auto* row = box.findChild<QWidget*>("qt_msgbox_buttonbox"))
        row->setMinimumWidth(std::max(std::min(box.fontMetrics().horizontalAdvance(title), 260) + roomForButtons,
                                      row->minimumSizeHint().width()));
    box.setDefaultButton(buttons[int(preselected.value_or(offered.front()))]);
    showFocusAtOnce(box);

    const int pressed = box.exec();
    for (const Answer answer : offered)
        if (buttons[int(answer)] == pressed)
            return answer;
    return offered.back();
}

int runDialog(QDialog& dialog)
{
    fitScreen(dialog);
    showFocusAtOnce(dialog);
    return dialog.exec();
}

void showMessage(const QString& title, const QString& text, Icon icon)
{
    ask(title, text, icon, Choices::Ok);
}

void openOrSay(const QString& pathOrAddress)
{
    if (!pathOrAddress.isEmpty() && !desktop::open(pathOrAddress))
        showMessage("无法打开",
                    "无法打开:\n" + pathOrAddress
                        + "\n\n没有找到可以打开它的程序。请安装一个这样的程序，或者到这个位置用其他程序打开它。",
                    Icon::Exclamation);
}

bool confirm(const QString& title, const QString& question, Answer preselected)
{
    return ask(title, question, Icon::Question, Choices::YesNo, preselected) == Answer::Yes;
}

std::optional<QString> askFileToOpen(const QString& title, const QString& filter, const QString& start)
{
    QFileDialog dialog(frontWindow(), title, start, filter);
    dialog.setFileMode(QFileDialog::ExistingFile);
    return chosenIn(dialog);
}

std::optional<QString> askFileToSave(const QString& title, const QString& filter, const QString& extension,
                                     const QString& start)
{
    QFileDialog dialog(frontWindow(), title, start, filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    dialog.setDefaultSuffix(extension);
    return chosenIn(dialog);
}

QWidget* frontWindow()
{
    if (QWidget* modal = QApplication::activeModalWidget())
        return modal;
    QWidget* active = QApplication::activeWindow();
    return active && active->isVisible() ? active : Frame::instance();
}

BusyPointer::BusyPointer()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

BusyPointer::~BusyPointer()
{
    QApplication::restoreOverrideCursor();
}
