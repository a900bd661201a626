// The settings: music, sound, vibration and notification switches, rating and the version.
#include "platform/device/PlatformTraits.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiRoles.h"
#include "popups/ButtonBase.h"
#include "popups/SettingsPopupController.h"
#include "popups/ToggleButton.h"
#include "scenes/kit/SceneKit.h"
#include "scenes/popups/PopupKit.h"

namespace scenes::popups {
namespace {

using namespace platform;
using namespace scenes::kit;
using ui::RectTransform;
using ui::TextAnchor;

// A switch: the off track, the on track over it, and the two knobs at the track's ends.
ToggleButton* AddSwitch(RectTransform* row, const char* name) {
  // The pivot is on the right edge, 30 in from the row's end, so in a row 760 wide the switch
  // covers 530 to 730.
  RectTransform* rect = MakeRect("Switch", row, {1, 0.5f}, {1, 0.5f}, {-30, 0}, {200, 96}, {1, 0.5f});
  // This picture is the one that catches the taps for the toggle; the on track and both knobs are
  // set to let them through.
  ui::Image* offTrack = AddImage(rect, "UI/Settings/toggle_off");
  RectTransform* onRect = MakeFill("On Track", rect);
  ui::Image* onTrack = AddImage(onRect, "UI/Settings/toggle_on");
  onTrack->SetRaycastTarget(false);
  // The knobs mirror each other at 52 from the centre. Each is 84 wide, so its outer edge is at
  // 94, 6 short of the track's end at 100.
  RectTransform* offKnob = MakeRect("Knob Off", rect, {0.5f, 0.5f}, {0.5f, 0.5f}, {-52, 0}, {84, 84});
  AddImage(offKnob, "UI/Settings/knob_off")->SetRaycastTarget(false);
  RectTransform* onKnob = MakeRect("Knob On", rect, {0.5f, 0.5f}, {0.5f, 0.5f}, {52, 0}, {84, 84});
  AddImage(onKnob, "UI/Settings/knob_on")->SetRaycastTarget(false);
  auto* toggle = rect->gameObject()->AddComponent<ToggleButton>();
  // Both calls take the on part first. The two arguments have the same type, so swapping them
  // would still compile.
  toggle->SetKnobs(onKnob, offKnob);
  toggle->SetTracks(onTrack, offTrack);
  ui::UiRole::Set(rect->gameObject(), ui::roles::kSwitch, name);
  return toggle;
}

// Rows hang from the card's top, 150 high and 170 apart: row 0 starts 260 down, row 3 starts 770
// down and ends at 920. The rate button's top is 1050 down on this card, so a fifth row would run
// into it.
ToggleButton* AddSettingRow(RectTransform* card, int row, const char* icon, const std::string& label,
                            const char* name) {
  RectTransform* rect =
      MakeRect(label + " Row", card, {0.5f, 1}, {0.5f, 1}, {0, -260.0f - 170.0f * static_cast<float>(row)}, {760, 150},
               {0.5f, 1});
  RectTransform* iconRect = MakeRect("Icon", rect, {0, 0.5f}, {0, 0.5f}, {70, 0}, {110, 110});
  AddImage(iconRect, icon)->SetRaycastTarget(false);
  // Between the icon (to 125) and the switch (from 530).
  RectTransform* text = MakeRect("Label", rect, {0, 0}, {1, 1}, {-50, 0}, {-410, 0});
  // The label's box runs from 155 to 505 of the row. A longer caption shrinks from 54 towards 30
  // to fit it.
  AddText(text, label, "LeagueSpartan-Black", 54, Color::Hex(kOutline), TextAnchor::MiddleLeft)->SetBestFit(true, 30, 54);
  // The rule lies 10 below its row, in the middle of the 20 gap before the next. Row 3 is the last
  // and gets none.
  if (row < 3) {
    RectTransform* rule = MakeRect("Rule", rect, {0, 0}, {1, 0}, {0, -10}, {-40, 4});
    AddImage(rule, nullptr, Color{0.353f, 0.231f, 0.18f, 0.18f})->SetRaycastTarget(false);
  }
  return AddSwitch(rect, name);
}

PopupBase* BuildSettingsPopup(Transform* layer) {
  RectTransform* card = MakePanel("Settings Popup", layer, kSettingsCardSize);
  AddRibbon(card, "UI/Popups/ribbon", "SETTINGS");
  // Collects the pieces the controller works with. notifToggle is assigned just where the device
  // schedules notifications, so code using it must not count on that row.
  SettingsPopupController::Parts parts;
  parts.musicToggle = AddSettingRow(card, 0, "UI/Settings/icon_music", "Music", "music");
  parts.soundToggle = AddSettingRow(card, 1, "UI/Settings/icon_sound", "Sound", "sound");
  parts.vibrationToggle = AddSettingRow(card, 2, "UI/Settings/icon_vibration", "Vibration", "vibration");
  // A web page cannot schedule notifications: its build has no switch for them.
  if (platform::device::SchedulesLocalNotifications())
    parts.notifToggle = AddSettingRow(card, 3, "UI/Settings/icon_notifications", "Notifications", "notification");

  RectTransform* rate = MakeRect("Rate Button", card, {0.5f, 0}, {0.5f, 0}, {0, 170}, {560, 160});
  AddImage(rate, "UI/Popups/button_primary");
  RectTransform* rateIcon = MakeRect("Icon", rate, {0, 0.5f}, {0, 0.5f}, {84, 6}, {96, 96});
  AddImage(rateIcon, "UI/Settings/icon_rate")->SetRaycastTarget(false);
  // The label's box is shifted right, covering 120 to 540 of the button's 560, to centre the
  // caption beside the icon and not under it.
  AddShadowedText(MakeRect("Label", rate, {0, 0}, {1, 1}, {50, 8}, {-140, -30}), "RATE US", "LeagueSpartan-Black", 64,
                  TextAnchor::MiddleCenter);
  parts.rateButton = rate->gameObject()->AddComponent<ButtonBase>();
  parts.rateButton->AnimationObject = rate;
  ui::UiRole::Set(rate->gameObject(), ui::roles::kRate);

  // The version line sits under the card.
  RectTransform* version = MakeRect("Version", card, {0.5f, 0}, {0.5f, 0}, {0, -50}, {760, 60});
  // Created empty; the text is to be set through parts.
  parts.versionText = AddShadowedText(version, "", "LeagueSpartan-Bold", 40, TextAnchor::MiddleCenter);

  auto* controller = card->gameObject()->AddComponent<SettingsPopupController>();
  controller->SetParts(parts);
  // The close button is made last, so it comes after the ribbon among the card's children. The
  // default ribbon of 690 ends at 795 on this card of 900 and the button starts at 804; the wide
  // ribbon would reach 860 and run under it.
  controller->SetCloseButton(AddCloseButton(card));
  return controller;
}

const RegisterPopup kSettingsPopup{{PopupType::Settings, BuildSettingsPopup, 40}};

}  // namespace
}  // namespace scenes::popups
