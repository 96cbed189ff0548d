/*
 * Settings come from the run directory's settings path, and the progress area is parented to the
 * host's window.
 */
#include "smallhost.h"

#include "settings/rundirectory.h"
#include "shell/progressarea.h"

SmallHost::SmallHost() : m_settings(SettingsPath()), m_progress(new ProgressArea(&m_window)) {}

SmallHost::~SmallHost()
{
    for (const QPointer<QThread>& worker : std::as_const(workers)) {
        if (worker)
            worker->wait();
    }
}
