/*
 * Registers the organisation and application names for kit::ui::Registry settings.
 */
#include "data/Registry_key.h"

#include "kit/ui/Registry.h"

void use_registry_key()
{
    kit::ui::Registry::setKey(QStringLiteral("Tarnweld"), QStringLiteral("mitglieder"));
}
