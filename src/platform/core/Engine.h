#pragma once
// Everything a game component usually needs from the engine core.
#include "platform/core/App.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/Prefab.h"
#include "platform/di/Container.h"
#include "platform/events/Event.h"
#include "platform/routines/Routine.h"
#include "platform/scenes/SceneManager.h"
#include "platform/tweens/Tween.h"
