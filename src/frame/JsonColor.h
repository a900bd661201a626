#pragma once
// A colour as it is stored in JSON records, under "r_val", "g_val", "b_val" and "a_val".
#include "platform/core/Math.h"

class JsonColor {
 public:
  float R = 0;
  float G = 0;
  float B = 0;
  float A = 0;

  // Built from the four fields on first use and kept. Transparent black counts as "not built yet",
  // so a colour whose fields are all zero is rebuilt on every call.
  platform::Color GetValue();

  template <class Fields>
  void JsonFields(Fields& field) {
    field("r_val", R);
    field("g_val", G);
    field("b_val", B);
    field("a_val", A);
  }

 private:
  platform::Color _value = platform::Color::Clear();
};
