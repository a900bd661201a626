/*
 * Turns JSON text into an animator controller with the platform's own parser, and either hands the
 * problems found to the caller or adds one test failure for each.
 */
#include "AnimTestSupport.h"

#include "platform/json/Json.h"

namespace anim_test {

std::shared_ptr<const platform::anim::AnimatorController> Controller(const char* jsonText,
                                                                      std::vector<std::string>* errorsOut) {
  std::vector<std::string> errors;
  auto json = platform::json::Json::parse(jsonText);
  auto controller = platform::anim::ParseController(json, "test", platform::anim::LoadClip, errors);
  if (errorsOut)
    *errorsOut = errors;
  else
    for (const auto& e : errors) ADD_FAILURE() << e;
  return controller;
}

}  // namespace anim_test
