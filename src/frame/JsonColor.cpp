/*
 * Once the built colour is no longer clear, later changes to the fields go unseen.
 */
#include "frame/JsonColor.h"

platform::Color JsonColor::GetValue() {
  if (_value != platform::Color::Clear()) return _value;
  _value = platform::Color(R, G, B, A);
  return _value;
}
