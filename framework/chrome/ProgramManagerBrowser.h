#pragma once

#include "PluginTitleBar.h"

/** The title bar's program browser: the ProgramManager window behind the
    bar's ProgramBrowser interface. */
PluginTitleBar::ProgramBrowserFactory makeProgramManagerBrowserFactory();
