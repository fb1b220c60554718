// The camera's side of the main window: the Setting button and the password
// gate that runs once, shortly after start-up, when the password is in use.
#include "app/app_messages.h"
#include "app/zelvik_player_dlg.h"
#include "device/device_config.h"
#include "device/pw_pop.h"
#include "device/zelvik_setting_dlg.h"
#include "platform/message_box.h"
#include "playback/screen_dlg.h"

void CZelvikPlayerDlg::SettingCommand() {
  CZelvikSettingDlg dialog;
  if (LoadDeviceConfig() == 0) {
    platform::MessageBox(this, kConfigMissingMessage);
    return;
  }
  if (videoScreen->HasMediaControl()) StopCommand();
  settingsDialog = &dialog;
  dialog.DoModal(this);
  settingsDialog = nullptr;
  // The caption line shows the driver and vehicle the window may have changed.
  Invalidate(true);
}

void CZelvikPlayerDlg::RunPasswordGate() {
  // The gate runs once: its timer stops before any box or prompt opens, or it
  // would come due again inside that box and open another.
  KillTimer(TIMER_PASSWORD_GATE);
  if (LoadDeviceConfig() == 0) {
    platform::MessageBox(this, kConfigMissingMessage);
    SendClose();
    return;
  }
  CPwPop prompt;
  if (prompt.DoModal(this) == platform::kIdCancel) {
    SendClose();
  } else if (chooseFolderAtStart) {
    SetTimer(TIMER_CHOOSE_FOLDER, 0);
  }
}
