#pragma once
// Opens a fixed address in the platform's handler when tapped (terms of use, store pages).
#include <string>

#include "platform/core/GameObject.h"
#include "platform/ui/EventHandlers.h"

class UrlButton : public platform::Component, public platform::ui::IPointerClickHandler {
 public:
  void SetUrl(std::string url) { _url = std::move(url); }
  const std::string& url() const { return _url; }

  void OnPointerClick(platform::ui::PointerEventData& data) override;

 private:
  std::string _url;
};
