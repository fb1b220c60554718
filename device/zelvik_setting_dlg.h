#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "controls/mir_slider.h"
#include "controls/my_bitmap_button.h"
#include "controls/x_skin_button.h"
#include "device/device_config.h"
#include "platform/dialog.h"
#include "platform/drop_down.h"
#include "platform/edit.h"
#include "platform/raster/bitmap.h"

// The camera's settings window, "Control Box": the settings of config.sys shown
// when it opens and the whole file written again by Save, once the entries pass
// its checks. Every ending (Exit, Close, a save, a file that cannot be read) is
// a cancelled modal run.
class CZelvikSettingDlg : public platform::Dialog {
 public:
  static constexpr platform::Size kSize{740, 480};

  CZelvikSettingDlg();
  ~CZelvikSettingDlg() override;

  // Exchanged with the edits and the sliders.
  std::u16string newPasswordText;     // 1027
  std::u16string verifyPasswordText;  // 1029
  std::u16string vehicleNumberText;   // 1028
  std::u16string driverNameText;      // 1030
  std::int32_t sliderX = 0;           // 1041
  std::int32_t sliderY = 0;           // 1042
  std::int32_t sliderZ = 0;           // 1043
  platform::Bitmap appIcon;

  CMyBitmapButton miniButton;    // 1044
  CMyBitmapButton closeButton;   // 1045
  CMyBitmapButton formatButton;  // 1022, never shown
  CMyBitmapButton cancelButton;  // 1024, never shown
  CMyBitmapButton saveButton;    // 1031
  CMyBitmapButton exitButton;    // 1032
  CMirSlider sensitivityX;       // 1041
  CMirSlider sensitivityY;       // 1042
  CMirSlider sensitivityZ;       // 1043
  CxSkinButton usePassword;      // 1061
  CxSkinButton noPassword;       // 1062
  CxSkinButton mirrorOn;         // 1063
  CxSkinButton mirrorOff;        // 1064
  CxSkinButton parkingOn;        // 1065
  CxSkinButton parkingOff;       // 1066
  CxSkinButton parking5Min;      // 1067
  CxSkinButton parking10Min;     // 1068
  CxSkinButton parking15Min;     // 1069
  CxSkinButton audioOn;          // 1070
  CxSkinButton audioOff;         // 1071
  std::unique_ptr<platform::Edit> newPasswordEdit;     // 1027
  std::unique_ptr<platform::Edit> verifyPasswordEdit;  // 1029
  std::unique_ptr<platform::Edit> vehicleNumberEdit;   // 1028
  std::unique_ptr<platform::Edit> driverNameEdit;      // 1030
  std::unique_ptr<platform::DropDown> timeZoneList;    // 1025

 protected:
  bool OnInitDialog() override;
  bool PreTranslateKey(platform::Key key) override;
  platform::HitTest OnHitTest(platform::Point) override { return platform::HitTest::Caption; }
  bool OnEraseBackground(platform::DrawContext& dc) override;
  void OnCommand(int controlId) override;

 private:
  void CreateControls();
  void PlaceButtons();
  void SkinRadioButtons();
  // Shows what config.sys holds; false (with the message given and the window
  // closing) when it cannot be read.
  bool ShowFileSettings();
  void EnablePasswordEdits(bool enabled);
  void ParkingTimes(bool parkingOn);

  // Members to the controls (false) or back (true); the way back reports an
  // entry longer than its edit's limit, after all values have been taken.
  void DoDataExchange(bool saveAndValidate);
  void SaveCommand();
  // Shows a refusal and gives the focus to the entry to correct (when there is one).
  void Refuse(const char* message, platform::Edit* correct);
  // The record the window's entries make.
  DeviceConfig RecordFromEntries() const;
};
