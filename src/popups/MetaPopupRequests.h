#pragma once
// The requests of the popups around the play: settings, rate, update and notification permission.
//
//   auto update = std::make_shared<UpdatePopupRequest>();
//   update->setRequired(true);
//   update->setShouldDismiss(false);
//   popupManager->Present(update, true);
#include <string>

#include "platform/events/Event.h"
#include "popups/PopupRequestBase.h"

class SettingsPopupRequest : public PopupRequestBase {
 public:
  PopupType type() const override { return PopupType::Settings; }
};

class RatePopupRequest : public PopupRequestBase {
 public:
  PopupType type() const override { return PopupType::Rate; }

  // The rate button was clicked (after the store page was asked for).
  platform::Event<> OnRateClicked;
};

class UpdatePopupRequest : public PopupRequestBase {
 public:
  PopupType type() const override { return PopupType::Update; }

  // A required update has no later button, and its update button does not close it.
  virtual bool required() const { return _required; }
  virtual void setRequired(bool value) { _required = value; }
  // The store page the update button opens; empty: none is opened.
  virtual const std::string& storeUrl() const { return _storeUrl; }
  virtual void setStoreUrl(std::string url) { _storeUrl = std::move(url); }

  // The update button was clicked.
  platform::Event<> OnUpdateClicked;

 private:
  bool _required = false;
  std::string _storeUrl;
};

class NotificationPopupRequest : public PopupRequestBase {
 public:
  PopupType type() const override { return PopupType::Notification; }

  // The player allowed notifications.
  platform::Event<> OnOkClicked;
};
