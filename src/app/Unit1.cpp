/*
 * Builds the main window's menu and starts the work behind each item. Three items only show
 * another form, while the two book items prepare the shared summary book and preview it. For a
 * book, OpenSummaryQueries first opens its four statements for today, then the handler sets the
 * captions and switches, and Preview comes last. The two book handlers are counterparts: what one
 * prints, the other blanks, so a change to one half usually needs its mirror in the other.
 */
#include "Unit1.h"

#include "Unit3.h"
#include "Unit4.h"
#include "Unit5.h"
#include "Unit8.h"

#include "QRElements.h"
#include "Unit9.h"

#include "DayText.h"
#include "MainMenu.h"
#include "Query.h"
#include "QuotedStr.h"

#include <QList>
#include <QPair>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

// Null until CreateForms has built the window, and null again after DestroyForms.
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

    // The handlers capture this without a guard; the menu is made as a child of the window and
    // does not outlive it.
    Unos1->OnClick = [this] { Unos1Click(); };
    Knjigazaduzenja1->OnClick = [this] { Knjigazaduzenja1Click(); };
    Stampazaduzenja1->OnClick = [this] { Stampazaduzenja1Click(); };
    Razduzenjedostavljaca1->OnClick = [this] { Razduzenjedostavljaca1Click(); };
    Knjigarazduzenja1->OnClick = [this] { Knjigarazduzenja1Click(); };
    Pretraga1->OnClick = [this] { Pretraga1Click(); };
}

namespace {

// The summary book's statements for today: the three counts per district of the letters the
// status condition picks, and the rows, every district with letters of the day, so that both
// halves line up.
void OpenSummaryQueries(TfrmKnjigaZadRaz *book, const QString &statusCondition)
{
    // Taken once per call, so the four statements agree on the day even around midnight, and a
    // program left running overnight moves to the new day at the next click.
    const QString today = QuotedStr(TodayDayText());
    // SQL's count(column) skips nulls, so each statement counts the letters that have that column
    // filled. A district with three letters of the kinds ARS, AR and R gives 3 for vrsta, 1 for
    // ARS and 1 for AR, because the entry form fills only the marker of the letter's own kind.
    const QList<QPair<TQuery *, QString>> counts{
        {book->Query1, u"select REON,count(vrsta) from dolvek"_s},
        {book->Query2, u"select REON,count(ARS) from dolvek"_s},
        {book->Query3, u"select REON,count(AR) from dolvek"_s}};
    for (const auto &[query, select] : counts) {
        // The queries keep the text and the open state of the previous preview; both are dropped
        // before the new statement is put together line by line.
        query->Close();
        query->SQL.Clear();
        query->SQL.Add(select);
        query->SQL.Add(u"where DATUM = "_s + today);
        query->SQL.Add(statusCondition);
        query->SQL.Add(u"GROUP BY REON"_s);
        query->Open();
    }
    // The status condition is left out on purpose. If all of a district's letters today are
    // "Zaduzena", the other book gets no counts for it but still a row, so the rows below it do
    // not move up.
    book->Query4->Close();
    book->Query4->SQL.Clear();
    book->Query4->SQL.Add(u"select REON from dolvek"_s);
    book->Query4->SQL.Add(u"where DATUM = "_s + today);
    book->Query4->SQL.Add(u"GROUP BY REON"_s);
    book->Query4->SQL.Add(u"ORDER BY REON"_s);
    book->Query4->Open();
}

} // namespace

// Shows the selection dialog, not the entry form; that one follows when the focus leaves the
// dialog's district field.
void TfrmNavigator::Unos1Click()
{
    frmIzborUnosa->Show();
}

void TfrmNavigator::Knjigazaduzenja1Click()
{
    TfrmKnjigaZadRaz *book = frmKnjigaZadRaz;
    OpenSummaryQueries(book, u"and status = \"Zaduzena\""_s);

    // The book is one form used for both previews and keeps what the last one set, so every label
    // and switch is set here, the blank ones too.
    book->QRLabel1->Caption = u"Knjiga zaduzenja i razduzenja dostavljaca"_s;
    book->QRLabel2->Caption = u"Svega"_s;
    book->QRLabel3->Caption = u"ARS"_s;
    book->QRLabel4->Caption = u"AR"_s;
    book->QRLabel5->Caption = u"Reon"_s;
    book->QRLabel6->Caption = QString();
    book->QRLabel7->Caption = QString();
    book->QRLabel8->Caption = QString();

    book->QRDBText1->Enabled = true;
    book->QRDBText2->Enabled = true;
    book->QRDBText3->Enabled = true;
    book->QRDBText4->Enabled = true;
    book->QRDBText5->Enabled = false;
    book->QRDBText6->Enabled = false;
    book->QRDBText7->Enabled = false;
    book->QRShape1->Enabled = true;

    book->Preview();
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
    TfrmKnjigaZadRaz *book = frmKnjigaZadRaz;
    // The complement of the other book's condition, except that in SQL a null status satisfies
    // neither, so such a letter is counted in neither book.
    OpenSummaryQueries(book, u"and status <> \"Zaduzena\""_s);

    book->QRLabel1->Caption = QString();
    book->QRLabel2->Caption = QString();
    book->QRLabel3->Caption = QString();
    book->QRLabel4->Caption = QString();
    book->QRLabel5->Caption = QString();
    book->QRLabel6->Caption = u"Svega"_s;
    book->QRLabel7->Caption = u"ARS"_s;
    book->QRLabel8->Caption = u"AR"_s;

    book->QRDBText1->Enabled = false;
    book->QRDBText2->Enabled = false;
    book->QRDBText3->Enabled = false;
    book->QRDBText4->Enabled = false;
    book->QRDBText5->Enabled = true;
    book->QRDBText6->Enabled = true;
    book->QRDBText7->Enabled = true;
    book->QRShape1->Enabled = false;

    book->Preview();
}

void TfrmNavigator::Pretraga1Click()
{
    frmPretraga->Show();
}
