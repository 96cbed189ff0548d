// Must not build: the core is built with Qt Core alone.
#include <QWidget>
