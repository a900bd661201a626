#pragma once
// The run-wide services every start binds in the project-wide container, in the order they are
// created when installation ends. The Opening scene's installer and the development wiring both use
// this one list, so a service added here reaches both starts.
#include <memory>

namespace platform::di {
class Container;
}
namespace Config {
class GameConfigManager;
}

// Binds the configuration manager, the ad manager, the persistence and settings managers, the web
// handler, the scene manager, the analytics service with its SDK's start and the notification
// service, and the rewarded-ad events; the container makes the configuration manager.
void BindRunWideServices(platform::di::Container& container);
// The same list with a configuration manager that is already up (the development wiring's).
void BindRunWideServices(platform::di::Container& container, std::unique_ptr<Config::GameConfigManager> configManager);
