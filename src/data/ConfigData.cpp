/*
 * Defines, once, the JSON record code that the header declares for ConfigData.
 */
#include "data/ConfigData.h"

#include "platform/json/Json.h"

PLATFORM_JSON_RECORD_DEFINE(Config::ConfigData);
