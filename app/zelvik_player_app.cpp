/*
 * InitInstance names the application and stores the chosen config.sys path and whether it may be
 * made in configPath and configMayBeMade, then runs the main window with the start argument and
 * folder choice.
 */
#include "app/zelvik_player_app.h"

#include "app/zelvik_player_dlg.h"
#include "device/config_choice.h"
#include "device/config_path.h"
#include "platform/system_info.h"

CZelvikPlayerApp theApp;

int CZelvikPlayerApp::InitInstance(const std::string& startArgument, bool chooseFolder) {
  platform::SetApplicationName("ZelvikPlayer");
  const ConfigLocation config = ChooseConfigPath(platform::ProgramPath(), startArgument);
  configPath = config.path;
  configMayBeMade = config.mayBeMade;
  CZelvikPlayerDlg dialog;
  dialog.startArgument = startArgument;
  dialog.chooseFolderAtStart = chooseFolder;
  // Blocks until the main window closes; 0 is returned whatever happened.
  dialog.DoModal(nullptr);
  return 0;
}
