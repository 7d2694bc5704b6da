/*
 * Leads from the main menu to the window a test needs, processing pending events after each menu
 * action so that the window can react before the next step.
 */
#include "Roads.h"

#include "support/Operator.h"

#include "CheckBox.h"
#include "MainMenu.h"
#include "Unit1.h"
#include "Unit2.h"

#include <QCoreApplication>

void OpenChargeDialog()
{
    frmNavigator->Unos1->trigger();
    QCoreApplication::processEvents();
}

void OpenDischargeForm()
{
    frmNavigator->Razduzenjedostavljaca1->trigger();
    QCoreApplication::processEvents();
}

void OpenSearch()
{
    frmNavigator->Pretraga1->trigger();
    QCoreApplication::processEvents();
}

void OpenPrintDialog()
{
    frmNavigator->Stampazaduzenja1->trigger();
    QCoreApplication::processEvents();
}

void StartCharging(const QString &district)
{
    OpenChargeDialog();
    // The charge dialog must be open by now to receive the district.
    Type(district + QLatin1Char('+'));
    TCheckBox *kind = frmUnos->CheckBox3;
    if (!kind->Checked() && kind->isEnabled())
        Tick(kind);
}
