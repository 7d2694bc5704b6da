#pragma once

#include <QString>

// From the main window's menu, as the operator opens them.
void OpenChargeDialog();
void OpenDischargeForm();
void OpenSearch();
void OpenPrintDialog();

// The road to the letter entry form with a district of today: the charge selection dialog, the
// district and "+", then the kind ticked.
void StartCharging(const QString &district);
