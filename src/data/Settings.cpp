/*
 * Supplies the definition that goes with Settings.h's JSON record declaration.
 */
#include "data/Settings.h"

#include "platform/json/Json.h"

PLATFORM_JSON_RECORD_DEFINE(Settings);
