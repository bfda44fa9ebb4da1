#pragma once

#include <QString>

#include <optional>

class QDialog;
class QWidget;

enum class Icon { None, Information, Question, Exclamation, Stop };
enum class Answer { Ok, Cancel, Yes, No };
enum class Choices { Ok, OkCancel, YesNo, YesNoCancel };

/// Shows plain text until the user answers. Without `preselected`, Enter presses the first button.
Answer ask(const QString& title, const QString& text, Icon icon, Choices choices,
           std::optional<Answer> preselected = {});
void showMessage(const QString& title, const QString& text, Icon icon = Icon::Information);
/// Hands an absolute path or a web address to the desktop's opener, and where no program opens it, says so and
/// where it is. The empty text opens nothing and says nothing.
void openOrSay(const QString& pathOrAddress);
/// A question to be answered Yes or No.
bool confirm(const QString& title, const QString& question, Answer preselected = Answer::Yes);

/// `filter` is as "文本文件 (*.txt)". Both give nothing if the user cancels.
std::optional<QString> askFileToOpen(const QString& title, const QString& filter, const QString& start = {});
/// A name typed without an extension gets `extension` ("txt"). Whether to overwrite is the caller's question.
std::optional<QString> askFileToSave(const QString& title, const QString& filter, const QString& extension,
                                     const QString& start = {});

/// Runs one of Qt's own dialogs until the user ends it, and gives how. Where the screen is too small for it, as at a
/// large scale, it scrolls.
int runDialog(QDialog& dialog);

/// The window that a box or dialog appears over.
QWidget* frontWindow();

/// Shows the busy pointer for as long as it lives.
class BusyPointer {
public:
    BusyPointer();
    BusyPointer(const BusyPointer&) = delete;
    BusyPointer& operator=(const BusyPointer&) = delete;
    ~BusyPointer();
};
