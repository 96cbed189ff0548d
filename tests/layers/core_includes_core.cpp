// Builds: the control beside the probes that must not, so that they fail for their include.
#include "tool/fileops.h"
