// Must not build: the command-line program stands on the core alone.
#include "edit/edittab.h"
