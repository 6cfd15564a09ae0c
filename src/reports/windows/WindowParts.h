#pragma once

// The pieces the report windows are made of: a fixed dialog border, named
// boxes and buttons with their labels, the preview placement the report
// windows give the engine, and today's date as the boxes show it.

#include <QString>
#include <Qt>

class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

namespace dalvoria::reports {
class ReportJob;
}

namespace dalvoria::reportwindows {

// Fixed size, no minimise or maximise button.
Qt::WindowFlags fixedDialogFlags();
// The window keeps the size its layout asks for, wide enough for its
// caption (fitCaption).
void fixSize(QWidget* window);
// Widens a window whose layout is a vertical box so that the title bar
// shows its whole caption; call again after changing the caption.
void fitCaption(QWidget* window);

QLabel* makeLabel(const QString& text, QWidget* buddy = nullptr);
QLineEdit* makeBox(const QString& name);
QPushButton* makeButton(const QString& name, const QString& caption);
// A box and its label (the box's buddy) in a row of a grid.
void addRow(QGridLayout* grid, int row, const QString& label, QWidget* field);

// Today in the short date form, m/d/yyyy.
QString todayText();

// The placement every report window gives its previews: left 25, top 150,
// width 600 pixels.
void setStandardPlacement(reports::ReportJob& job);

} // namespace dalvoria::reportwindows
