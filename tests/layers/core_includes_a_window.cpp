// Must not build: the core's include root holds no window headers, and the core is built with
// Qt Core alone.
#include "shell/mainwindow.h"
