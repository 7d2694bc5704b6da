#include "discharging/Unit4.h"

TfrmRaz *frmRaz = nullptr;

TfrmRaz::TfrmRaz()
{
    SetCaption(QStringLiteral("Razduzenje"));
    SetBounds(222, 151, 822, 538);
}
