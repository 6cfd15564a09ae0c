#pragma once

// Opening the help file at a numbered topic. The main window names the help
// file when it loads (setHelpFile("Tour.hlp")); from then on every window's
// Help button, menu entry and F1 key open it:
//
//   connect(bHelp, &QPushButton::clicked, [] { Help::showTopic(19); });
//   setF1Topic(19); // ui::Window: F1 in this window
//
// A relative name is looked up in the working directory (the data
// directory), so an office can put its own Tour.hlp there; when there is
// none, the copy built into the program is used.

#include <QString>

namespace dalvoria::ui {

class HelpViewer;

class Help {
public:
    static constexpr int contentsTopic = 12;

    static void setHelpFile(const QString& path);
    // The name given to setHelpFile (empty until a window named one).
    static QString helpFile();
    // The file the topics are read from: the named file, or the built-in
    // copy when the named one does not exist.
    static QString resolvedPath();

    // Opens (or raises) the help viewer at the topic. Returns false when no
    // help file is named, it cannot be read, or it has no such topic (the
    // viewer then shows the contents).
    static bool showTopic(int topic);
    // The topic most recently asked for (0 when none): what tests check.
    static int lastTopic();

    static HelpViewer* viewer(); // null while no topic was shown
    static void closeViewer();
    // Forgets the named file, the last topic and the viewer (tests).
    static void reset();
};

} // namespace dalvoria::ui
