#include "runtime/shell/boxes.h"

#include "runtime/shell/frame.h"
#include "runtime/shell/look.h"
#include "runtime/shell/window.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>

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

} // namespace

Answer ask(const QString& title, const QString& text, Icon icon, Choices choices, std::optional<Answer> preselected)
{
    const std::vector<Answer>& offered = answers[int(choices)];
    QMessageBox box(icons[int(icon)], title, text, QMessageBox::NoButton, frontWindow());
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
