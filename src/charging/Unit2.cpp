#include "charging/Unit2.h"

TfrmUnos *frmUnos = nullptr;

TfrmUnos::TfrmUnos()
{
    SetCaption(QStringLiteral("Unos"));
    SetBounds(317, 230, 471, 339);
}
