#pragma once

#include "ui/Form.h"

class TfrmPretraga : public TForm {
    Q_OBJECT
public:
    TfrmPretraga();
};

extern TfrmPretraga *frmPretraga;
