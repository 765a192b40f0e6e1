#pragma once

#include <QString>
#include <QStringList>

namespace quorvel::ui {

// What a message dialog shows: caption, title, text and one or two buttons.
struct MessageRequest
{
    QString caption;
    QString title;
    QString text;
    QString okText;
    QString cancelText; // the second button; hidden when empty
    bool isError = false; // text shown in red
};

// The one way the window reaches modal dialogs, message boxes and file
// choosers, so that tests can answer them with a scripted implementation.
class IDialogs
{
public:
    virtual ~IDialogs() = default;

    // The message dialog: true when its OK button closed it; the second
    // button or closing the window counts as the other choice.
    virtual bool AskMessage(const MessageRequest& request) = 0;
    // The info dialog: one text and an OK button.
    virtual void ShowInfo(const QString& text) = 0;
    // The platform's plain message box: a single text with an OK button.
    virtual void ShowPlainMessage(const QString& text) = 0;

    // File and folder choosers; an empty result means cancelled.
    virtual QStringList ChooseFilesToOpen(const QString& title, const QString& filter) = 0;
    virtual QString ChooseFileToOpen(const QString& title, const QString& filter) = 0;
    virtual QString ChooseFolder(const QString& title, const QString& start) = 0;
};

} // namespace quorvel::ui
