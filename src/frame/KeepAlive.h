#pragma once
// Tiny components that scene builders put on objects: two that keep their object across scene
// loads (the same behaviour under the two names the scenes use), and one that switches its object
// off as soon as it is created.
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"

class DontDestroy : public platform::Component {
 public:
  void Start() override;
};

class KeepAcrossScenes : public platform::Component {
 public:
  void Start() override;
};

class DisableOnCreate : public platform::Component {
 public:
  void Awake() override;
};
