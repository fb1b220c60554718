// The map view's part in playback: it follows the open clip's position.
#include "app/zelvik_player_dlg.h"

void CZelvikPlayerDlg::PrepareMapsForClip() { mapView.PrepareMapsForClip(); }

void CZelvikPlayerDlg::ShowMapsForNewClip() { mapView.ShowMapsForNewClip(); }

void CZelvikPlayerDlg::UpdateMapsForSecond(int second) { mapView.UpdateMapsForSecond(second); }
