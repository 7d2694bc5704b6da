#pragma once

#include "ui/Form.h"

class TfrmUnos : public TForm {
    Q_OBJECT
public:
    TfrmUnos();
};

extern TfrmUnos *frmUnos;
