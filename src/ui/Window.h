#pragma once

// Base class of every window of the program (fRes, fAgencyList, ...).
//
// Activation rule: activated() runs when the window is first shown, and when
// the user comes back to it from another of the program's windows (or the
// window protocol hands control back to it when its child closes). Coming
// back from a message box, the help viewer or a window that does not count
// (setCountsForActivation(false), e.g. the report preview) does not run it
// again, since the program's last active window was this one all along.
//
// A window is created top-level with WA_DeleteOnClose: closing it ends it
// (the group schedule turns it off: the program keeps that one and refills it).
// closed() is emitted once a close has been accepted (a closeEvent that
// ignores the event keeps the window open and emits nothing).
//
// F1 opens the help file at the window's F1 topic (setF1Topic); a window
// without one opens the help contents, as long as a help file has been named
// (Help::setHelpFile, done by the main window when it loads).
//
// When first shown, every push button of the window that has no Enter action
// of its own is made to be pressed by Enter (FieldKeys.h).
//
// A window that its open child disabled stays below that child: activating
// it (a click on it) brings the child forward instead (frontChild()).
//
// Subclasses that override event() or showEvent() call the base version.

#include <QPointer>
#include <QWidget>

namespace dalvoria::ui {

class Window : public QWidget {
    Q_OBJECT
public:
    explicit Window(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::Window);
    ~Window() override;

    void setF1Topic(int topic) { f1Topic_ = topic; }
    int f1Topic() const { return f1Topic_; }

    void setCountsForActivation(bool counts) { countsForActivation_ = counts; }
    bool countsForActivation() const { return countsForActivation_; }

    // Runs activated() unless this window already was the program's last
    // active window. The protocol calls it when a child hands control back;
    // window activation and first showing call it by themselves.
    void noteActivation();

    // The window protocol records the child this window opened.
    void setOpenChild(Window* child) { openChild_ = child; }
    // The child that stands for this window while it is disabled or hidden:
    // the last visible window along the chain of open children (the list's
    // editor when the list itself is hidden); null when none is open.
    Window* frontChild() const;

    // The program's window that was active last (null when none or closed).
    static Window* lastActive();
    // Forgets the last active window (tests start from a clean state).
    static void forgetLastActive();

signals:
    void closed();

protected:
    // What the window does on becoming active: read AppState, place itself,
    // refresh a list, ... Empty by default.
    virtual void activated() {}

    bool event(QEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    int f1Topic_ = 0;
    bool countsForActivation_ = true;
    bool everActivated_ = false;
    bool closedEmitted_ = false;
    QPointer<Window> openChild_;
};

} // namespace dalvoria::ui
