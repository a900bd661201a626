#pragma once
// The developers' demo of the presentation layer ("quobble --start-scene Demo"): a world camera with a
// background and a pulsing world sprite, a camera-plane canvas with a desk, a grid of slots and a
// picture to drag, and an overlay canvas with texts, a masked picture, a clickable badge and a
// horizontal scroll view of cards.
namespace scenes {

void RegisterDemoScene();

}  // namespace scenes
