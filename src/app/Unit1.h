#pragma once

#include "Form.h"

class TMainMenu;
class TMenuItem;
class QMenu;

// The main window: no content of its own, its menu bar is the way into all work.
class TfrmNavigator : public TForm {
    Q_OBJECT
public:
    TfrmNavigator();

    TMainMenu *MainMenu1;
    QMenu *Zaduzenje1;
    TMenuItem *Unos1;
    QMenu *Izvestajizaduzenja1;
    TMenuItem *Knjigazaduzenja1;
    TMenuItem *Stampazaduzenja1;
    QMenu *Razduzenje1;
    TMenuItem *Razduzenjedostavljaca1;
    QMenu *Izvestajirazduzenja1;
    TMenuItem *Knjigarazduzenja1;
    QMenu *Servis1;
    TMenuItem *Pretraga1;

    void Unos1Click();
    void Knjigazaduzenja1Click();
    void Stampazaduzenja1Click();
    void Razduzenjedostavljaca1Click();
    void Knjigarazduzenja1Click();
    void Pretraga1Click();
};

extern TfrmNavigator *frmNavigator;
