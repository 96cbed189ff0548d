#pragma once

class QGroupBox;
class QLayout;
class QWidget;

// Builds the controls of the edit option panel (分组框7) and the custom-command row beside its
// heading, each named by its form name. What they do is the edit-options controller's.
void BuildEditOptionsPanel(QGroupBox* panel);
QLayout* BuildCustomCommandRow(QWidget* parent);
