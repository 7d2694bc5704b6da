#include "search/Unit8.h"

TfrmPretraga *frmPretraga = nullptr;

TfrmPretraga::TfrmPretraga()
{
    SetCaption(QStringLiteral("frmPretraga"));
    SetBounds(225, 223, 904, 428);
}
