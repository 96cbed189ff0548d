#pragma once

#include <QString>

// The subtitle text backwards, character by character: a character outside the basic plane
// (a surrogate pair) stays whole.
QString ReverseText(const QString& text);
