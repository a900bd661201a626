#pragma once
// Everything a game component usually needs from the engine core.
#include "platform/core/App.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/base/Object.h"
#include "platform/core/Prefab.h"
#include "platform/di/Container.h"
#include "platform/events/Event.h"
#include "platform/core/Routine.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Tween.h"
