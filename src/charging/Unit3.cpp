#include "charging/Unit3.h"

TfrmIzborUnosa *frmIzborUnosa = nullptr;

TfrmIzborUnosa::TfrmIzborUnosa()
{
    SetCaption(QStringLiteral("IzborUnosa"));
    SetBounds(333, 123, 504, 284);
}
