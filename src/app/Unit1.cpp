#include "app/Unit1.h"

#include "charging/Unit3.h"
#include "discharging/Unit4.h"
#include "reports/Unit5.h"
#include "search/Unit8.h"

#include "ui/MainMenu.h"

#include <QVBoxLayout>

using namespace Qt::StringLiterals;

TfrmNavigator *frmNavigator = nullptr;

TfrmNavigator::TfrmNavigator()
{
    SetCaption(u"Navigator"_s);
    SetBounds(120, 150, 979, 563);

    MainMenu1 = new TMainMenu(this);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setMenuBar(MainMenu1);

    Zaduzenje1 = MainMenu1->AddMenu(u"Zaduzenje"_s);
    Unos1 = MainMenu1->AddItem(Zaduzenje1, u"Unos"_s);
    Izvestajizaduzenja1 = MainMenu1->AddMenu(u"Izvestaji zaduzenja"_s);
    Knjigazaduzenja1 = MainMenu1->AddItem(Izvestajizaduzenja1, u"Knjiga zaduzenja"_s);
    Stampazaduzenja1 = MainMenu1->AddItem(Izvestajizaduzenja1, u"Stampa dost.knjiga"_s);
    Razduzenje1 = MainMenu1->AddMenu(u"Razduzenje"_s);
    Razduzenjedostavljaca1 = MainMenu1->AddItem(Razduzenje1, u"Razduzenje dostavljaca"_s);
    Izvestajirazduzenja1 = MainMenu1->AddMenu(u"Izvestaji razduzenja"_s);
    Knjigarazduzenja1 = MainMenu1->AddItem(Izvestajirazduzenja1, u"Knjiga razduzenja"_s);
    Servis1 = MainMenu1->AddMenu(u"Servis"_s);
    Pretraga1 = MainMenu1->AddItem(Servis1, u"Pretraga"_s);

    Unos1->OnClick = [this] { Unos1Click(); };
    Knjigazaduzenja1->OnClick = [this] { Knjigazaduzenja1Click(); };
    Stampazaduzenja1->OnClick = [this] { Stampazaduzenja1Click(); };
    Razduzenjedostavljaca1->OnClick = [this] { Razduzenjedostavljaca1Click(); };
    Knjigarazduzenja1->OnClick = [this] { Knjigarazduzenja1Click(); };
    Pretraga1->OnClick = [this] { Pretraga1Click(); };
}

void TfrmNavigator::Unos1Click()
{
    frmIzborUnosa->Show();
}

void TfrmNavigator::Knjigazaduzenja1Click()
{
}

void TfrmNavigator::Stampazaduzenja1Click()
{
    frmIzborStampa->Show();
}

void TfrmNavigator::Razduzenjedostavljaca1Click()
{
    frmRaz->Show();
}

void TfrmNavigator::Knjigarazduzenja1Click()
{
}

void TfrmNavigator::Pretraga1Click()
{
    frmPretraga->Show();
}
