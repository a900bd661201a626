/*
 * Each component acts once on its own object, from one engine callback.
 */
#include "frame/KeepAlive.h"

void DontDestroy::Start() { platform::DontDestroyOnLoad(gameObject()); }

void KeepAcrossScenes::Start() { platform::DontDestroyOnLoad(gameObject()); }

void DisableOnCreate::Awake() { gameObject()->SetActive(false); }
