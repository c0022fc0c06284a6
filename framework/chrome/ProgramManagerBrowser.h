#pragma once

#include "PluginTitleBar.h"

/** The title bar's program browser: the ProgramManager window behind the
    bar's ProgramBrowser interface. Builds nothing (an empty factory) in a
    build without the program browser. */
PluginTitleBar::ProgramBrowserFactory makeProgramManagerBrowserFactory();
