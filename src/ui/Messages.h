#pragma once

// The one way windows talk to the user in a modal box: information, OK/Cancel,
// Yes/No, an input prompt, and a beep. The program shows QMessageBoxes; tests
// install a ScriptedMessages (ScriptedMessages.h) that records every message
// and answers questions from a queue, so no test ever blocks on a dialog.
//
//   Messages::information("Please select a Hotel to Edit");
//   if (!Messages::okCancel("Are you sure you want to delete " + name + "?", "Delete Hotel"))
//       return;
//   Messages::error(e); // "There has been an error 3426 ..."

#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

namespace dalvoria::data {
class DbError;
}

class QWidget;

namespace dalvoria::ui {

class MessageService {
public:
    virtual ~MessageService() = default;
    // An empty title shows the program's name, as the office is used to.
    virtual void information(const QString& text, const QString& title) = 0;
    virtual bool okCancel(const QString& text, const QString& title) = 0; // true on OK
    virtual bool yesNo(const QString& text, const QString& title) = 0;    // true on Yes
    // The typed answer, or nullopt when the prompt was cancelled.
    virtual std::optional<QString> input(const QString& prompt, const QString& title,
                                         const QString& proposed) = 0;
    virtual void beep() = 0;
    // A question with buttons of its own; returns the index of the one
    // chosen. The last button is the one Escape chooses. A service that does
    // not offer it answers with the last button.
    virtual int choose(const QString& text, const QString& title, const QStringList& buttons) {
        Q_UNUSED(text);
        Q_UNUSED(title);
        return int(buttons.size()) - 1;
    }
};

class Messages {
public:
    static void information(const QString& text, const QString& title = {});
    static bool okCancel(const QString& text, const QString& title = {});
    static bool yesNo(const QString& text, const QString& title = {});
    static std::optional<QString> input(const QString& prompt, const QString& title = {},
                                        const QString& proposed = {});
    static void beep();
    static int choose(const QString& text, const QStringList& buttons, const QString& title = {});

    // "There has been an error " + number + " " + description: the common
    // form in which handlers report a failure.
    static void error(const data::DbError& e);
    static QString errorText(const data::DbError& e);

    static MessageService& service();
    // Replaces the service; returns the one that was installed (never null:
    // the QMessageBox service is installed at start).
    static std::unique_ptr<MessageService> install(std::unique_ptr<MessageService> service);
};

// The program's service: modal QMessageBoxes over the active window.
class BoxMessages : public MessageService {
public:
    void information(const QString& text, const QString& title) override;
    bool okCancel(const QString& text, const QString& title) override;
    bool yesNo(const QString& text, const QString& title) override;
    std::optional<QString> input(const QString& prompt, const QString& title,
                                 const QString& proposed) override;
    void beep() override;
    int choose(const QString& text, const QString& title, const QStringList& buttons) override;
};

// The title shown when a message names none.
QString defaultMessageTitle();

// The window a message box stands over: the active window, or while none is
// active (a message from a window being opened or activated, before the
// window manager has made it active) the program's window that was active
// last, or another shown window; null when none is shown (centred on the
// screen then).
QWidget* messageOwner();

} // namespace dalvoria::ui
