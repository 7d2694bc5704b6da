#include "discharging/Unit7.h"

TfrmRazlog *frmRazlog = nullptr;

TfrmRazlog::TfrmRazlog()
{
    SetCaption(QStringLiteral("frmRazlog"));
    SetBounds(256, 335, 427, 184);
}
