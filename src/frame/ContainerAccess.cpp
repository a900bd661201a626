/*
 * Defines the two static container pointers, both null until they are assigned.
 */
#include "frame/ContainerAccess.h"

platform::di::Container* MainContainerAccess::MainContainer = nullptr;
platform::di::Container* GameContainerAccess::GameInstallerContainer = nullptr;
