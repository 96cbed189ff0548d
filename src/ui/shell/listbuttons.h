#pragma once

class QPushButton;

// The buttons beside a source list, as its page made them: the window wires them to the list
// through these, never by their form names.
struct ListButtons
{
    QPushButton* add = nullptr;
    QPushButton* addFolder = nullptr;
    QPushButton* remove = nullptr;
    QPushButton* clear = nullptr;
    QPushButton* selectAll = nullptr;
    QPushButton* invert = nullptr;
};
