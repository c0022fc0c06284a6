/*
 * Moves the change-listener registration along with the bound pointer, leaving the old parameter
 * before joining the new one and calling parameterAssigned last.
 */
#include "PluginParameterManager.h"

PluginParameterManager::~PluginParameterManager()
{
    if (parameter != nullptr)
        parameter->removeChangeListener (this);
}

void PluginParameterManager::setParameter (PluginParameter* p)
{
    if (p == parameter)
        return;

    if (parameter != nullptr)
        parameter->removeChangeListener (this);

    parameter = p;

    if (parameter != nullptr)
        parameter->addChangeListener (this);

    parameterAssigned();
}
