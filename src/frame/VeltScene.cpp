/*
 * Maps scenes to names and back; parsing compares against SceneName, so both directions share one
 * spelling.
 */
#include "frame/VeltScene.h"

const char* SceneName(VeltScene scene) {
  switch (scene) {
    case VeltScene::Opening: return "Opening";
    case VeltScene::Game: return "Game";
    case VeltScene::Truck: return "Truck";
  }
  return "Opening";
}

std::optional<VeltScene> ParseVeltScene(std::string_view name) {
  // A new scene must join this list too, or its name will not parse.
  for (VeltScene s : {VeltScene::Opening, VeltScene::Game, VeltScene::Truck})
    if (name == SceneName(s)) return s;
  return std::nullopt;
}
