#pragma once

#include <QString>
#include <QWidget>

// Controls carry their form names as object names, so that tests and the code find them by the
// names the screens are described with.
template <typename Widget> Widget* Named(Widget* widget, const QString& formName)
{
    widget->setObjectName(formName);
    return widget;
}
