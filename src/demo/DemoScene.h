#pragma once
// The developers' demo of the presentation layer (the quobble-demo program): a world camera with a
// background and a pulsing world sprite, a camera-plane canvas with a desk, a grid of slots and a
// picture to drag, and an overlay canvas with texts, a masked picture, a clickable badge and a
// horizontal scroll view of cards.
namespace demo {

constexpr const char* kDemoSceneName = "Demo";

void RegisterDemoScene();

}  // namespace demo
